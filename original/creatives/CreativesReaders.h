#pragma once
// Points the game's override hooks at the creatives panel's entries, and takes them back. Each
// hook reads its entry when it is asked, so an entry switched in the panel (or in the debug
// options) counts from the next read on.
namespace Original {

void BindCreativesReaders();
void UnbindCreativesReaders();

} // namespace Original
