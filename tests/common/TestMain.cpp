// Test entry: a headless QApplication with the fonts and the document's parts of the program registered.
#include <gtest/gtest.h>

#include "fields/nutrition/NWKInfos.h"
#include "platform/gdiplus/FontSetup.h"
#include "platform/net/HttpClient.h"

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    RegisterProgramFonts();
    // Layout files hold the document's parts whichever field kinds a suite registers, and suites share a
    // process: every test reads and writes them as the program does.
    RegisterNWKInfosPart();
    // The maker's server and every other outside host stay out of reach; tests talk to 127.0.0.1.
    HttpLoopbackOnly() = true;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
