// The Windows tests run in one process with one application object, as the program does.
#include <gtest/gtest.h>

#include "platform/win/application.h"

int main(int argc, char** argv) {
    TApplication application;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
