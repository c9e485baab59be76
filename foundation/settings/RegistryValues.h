// The shared registry object, Boolean registry values of the program and the system's program-files
// folder read at start.
#pragma once
#include "platform/system/Registry.h"
#include <QString>

extern TRegistry* SharedRegistry;
// Path below which the subkeys of ReadRegistryBool and WriteRegistryBool lie; empty: directly below the root key.
extern QString RegBaseKey;
// The system's program-files folder, without a trailing separator.
extern QString ProgramFilesDir;
// The key under which the system keeps its folder values (value "ProgramFilesDir").
extern QString SystemFoldersKey;
inline const QString DefaultProgramFilesDir = QStringLiteral("/opt");

// The value Name of RegBaseKey\SubKey; Default when the key or value is missing or no Boolean. Opens the key
// read-only: a read never writes the registry file.
bool ReadRegistryBool(const QString& SubKey, const QString& Name, bool Default);
// Writes Name as a Boolean (the key is made when missing); ERegistryException naming the setting and the
// file when it cannot be stored.
void WriteRegistryBool(const QString& SubKey, const QString& Name, bool Value);

// Creates the shared registry, reads ProgramFilesDir and seeds the random generator of the C library.
void InitRegistryValues();
void DoneRegistryValues();
