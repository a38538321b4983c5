#pragma once
// Jet's Like patterns on SQLite: a pattern of the search boxes becomes a GLOB pattern with the
// same meaning, so that the text can go in as a bound parameter.
#include <QString>

// The GLOB pattern of a Jet Like pattern: "*" any run of characters, "?" one character, "#" one
// digit, "[…]" one character of a list or range, "[!…]" one character not in it; every other
// character (GLOB's own "%", "_" or quotes among them) matches itself. A "[" without its "]"
// is itself. Letters a to z are made capitals, so that the pattern meets an upper() column
// as Jet's comparison ignores their case.
QString JetLikeToGlob(const QString& pattern);
