#pragma once
// Scripts for the tests: a header of the six keyword lines, the body scrambled as the writer
// scrambles it, and the trailer that the reader leaves.

#include <string>

namespace tormid::test {

inline constexpr char kScriptHeader[] =
    "VERSION 1.0\r\nFORMAT \"Sarvolan\"\r\nMEDIA 24 100\r\nCREATOR \"tests\"\r\n"
    "CREATION-DATE today\r\nBEGIN-DOCUMENT\r\n";

/// The whole script of this header and these body lines, "|" standing for a line's end.
std::string ScriptFile(const std::string& body, const std::string& header = kScriptHeader);

}  // namespace tormid::test
