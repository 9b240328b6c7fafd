#include "editor/editorstate.h"

namespace veq {

namespace {
Vormaske* current = nullptr;
EditorGlobals& globalsInstance() {
    static EditorGlobals instance;
    return instance;
}
}  // namespace

Vormaske* currentEditor() { return current; }

EditorGlobals& editorGlobals() { return globalsInstance(); }
void resetEditorGlobals() { globalsInstance() = EditorGlobals{}; }

EditorScope::EditorScope(Vormaske& state) : previous_(current) { current = &state; }
EditorScope::~EditorScope() { current = previous_; }

}  // namespace veq
