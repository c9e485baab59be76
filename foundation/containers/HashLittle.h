// Bob Jenkins' lookup3 hash (hashlittle), the identity of mail-merge rows and remembered file names.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// hashlittle over Length bytes, reading them as little-endian words whatever the machine.
uint32_t HashLittle(const void* Key, size_t Length, uint32_t InitVal);

// hashlittle with initial value 0 over the text's UTF-16LE code units (two bytes per unit).
uint32_t HashLittleText(const QString& Text);
