#pragma once
// The three quality levels (a higher number is cheaper) and the level in force. The quality
// governor sets it; cheaper visuals read it. Until a governor applies one the game runs at High.
enum class QualityLevel { High = 0, Medium = 1, Low = 2 };

struct QualityInForce {
    static inline QualityLevel level = QualityLevel::High;
};
