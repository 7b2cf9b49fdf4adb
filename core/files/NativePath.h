#pragma once
// File names as the system holds them: bytes. A name that is not valid UTF-8 (a name in code page
// 1251 on a UTF-8 system, say) keeps each stray byte as one lone surrogate U+DC80..U+DCFF in the
// QString, so it reaches the system again byte for byte. Qt's own conversion would replace such
// bytes and so name another file.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Bytes from argv or the system into a QString that keeps every byte.
QString pathFromNative(QByteArrayView bytes);

// The bytes to give the system for `path`: UTF-8, with the kept stray bytes back in place.
QByteArray nativePath(const QString& path);

// argv[1..argc) as the programs take their arguments: each one kept byte for byte, so a file
// name given on the command line names that very file.
QStringList argumentsFromNative(int argc, const char* const* argv);
