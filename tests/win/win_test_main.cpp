// The Windows tests run in one process with one application object and the program's
// hand cursor, as the program does.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "platform/win/application.h"

int main(int argc, char** argv) {
    TApplication application;
    InstallHandCursor();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
