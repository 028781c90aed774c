#pragma once
// Reading a script from a stream: the import step that ReadSarvolan runs, and that a pasted
// script runs too.

#include <cstdio>

namespace tormid::script {

/// 1 when the whole body was read; a merge adds the drawing as one undoable change.
int ReadScript(std::FILE* stream, bool merge);

}  // namespace tormid::script
