#pragma once

#include <initializer_list>
#include <string>

// Texts the user reads, in the program's language. Plain C++ code asks for
// them with Translate(context, text), Russian being the source language; the
// application installs the translator, and without one the text stays as written.
using TTranslator = std::string (*)(const char* context, const char* text);
void SetTranslator(TTranslator translator);
TTranslator CurrentTranslator();
// Leaves errno as it was.
std::string Translate(const char* context, const char* text);

// The text with %1, %2... replaced by the arguments in order, as QString::arg
// does; a translation may move them about.
std::string FormatText(const std::string& text, std::initializer_list<std::string> args);

// Marks a text of a table for translation, to be translated where it is
// shown: Translate(context, text). lupdate takes it as QT_TRANSLATE_NOOP.
constexpr const char* TranslatableText(const char* /*context*/, const char* text) { return text; }
