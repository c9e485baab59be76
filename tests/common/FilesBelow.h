// Every file below a folder, hidden ones included, for tests that check where the program writes.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QString>
#include <QStringList>

inline QStringList FilesBelow(const QString& Folder)
{
    QStringList files;
    QDirIterator it(Folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}
