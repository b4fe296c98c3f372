#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

// The command line's bytes as Qt's parser takes them, and back.

// UTF-8 bytes as text; a byte that is no UTF-8 becomes a lone surrogate
// U+DC80..U+DCFF, which ArgumentBytes turns back into it: a file name keeps
// its bytes, whatever they are, as the file system has them.
QString ArgumentText(std::string_view bytes);
std::string ArgumentBytes(const QString& text);

// The arguments as the parser takes them, Qt's own window options left out.
QStringList Arguments(int argc, char** argv);
