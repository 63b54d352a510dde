#pragma once
// Anchors the sand: its position is the origin of every cutter and finger point. The older
// block pipeline is kept switched off: ExecuteClip cuts nothing, and shapes cut through the
// digger (ITerrainCutter) instead.
#include "level/terrain/ClipShapes.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <cstdint>
#include <vector>

class DestructibleBlock;

class ClippableTerrain : public platform::Component {
public:
    struct BlockBounds {
        ClipPoint LowerPoint;
        ClipPoint UpperPoint;
    };

    // The scene's terrain, or none.
    static ClippableTerrain* Instance();

    float blockSize = 1;
    float simplifyEpsilonPercent = 0;
    int resolutionX = 10;
    int resolutionY = 10;
    float depth = 1;

    int ResolutionX() const { return resolutionX; }
    int ResolutionY() const { return resolutionY; }
    float Width() const { return _width; }
    float Height() const { return _height; }
    int64_t BlockSizeScaled() const { return _blockSizeScaled; }
    // The block pipeline's simplification tolerance in integer units.
    static int64_t SimplifyEpsilon();

    platform::Vec2 GetPosition() const;
    // The block pipeline is off: answers false and changes nothing.
    bool ExecuteClip(const IClip& clip, int fingerId);
    // Nothing to reset while the block pipeline is off.
    void ResetBlocks() {}
    // Border blocks reach one block beyond the terrain.
    BlockBounds GetBlockBounds(int x, int y) const;

    void Awake() override;
    void OnDestroy() override;

private:
    float _width = 0;
    float _height = 0;
    int64_t _blockSizeScaled = 0;
    std::vector<platform::Handle<DestructibleBlock>> _blocks;
};
