/*
 * Turns engine callbacks into entries of the form name.callback, such as "Game.Awake", appended to
 * a journal the caller owns. Recorders that share a journal leave their calls in one sequence, so
 * a test can compare order across components.
 */
#pragma once
// A component that writes every callback it receives into a shared journal.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <string>
#include <vector>

namespace core_test {

using Journal = std::vector<std::string>;

class Recorder : public platform::Component {
public:
    Recorder(Journal& journal, std::string name) : m_Journal(journal), m_Name(std::move(name)) {}
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

    bool logFrames = true; // Update/FixedUpdate/LateUpdate entries

private:
    void Log(const char* what) {
        // The first letter is enough: no other callback logged here starts with U, F or L.
        bool frame = what[0] == 'U' || what[0] == 'F' || what[0] == 'L';
        if (!frame || logFrames) m_Journal.push_back(m_Name + "." + what);
    }
    // Held by reference, so the journal must outlive the component.
    Journal& m_Journal;
    std::string m_Name;
};

} // namespace core_test
