// Test helpers: the files of tests/fixtures in the source tree.
#pragma once

#include <QString>

// The path of Rel (say "csv/names.csv") in tests/fixtures of the source tree. The tree's place is
// compiled into one source of the build tree, so no test unit names the checkout and the compiler
// cache serves a test from any checkout.
QString FixturePath(const QString& Rel);
