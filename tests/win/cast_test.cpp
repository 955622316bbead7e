// The class library's "as" cast, as the skin takes its owner for its form.
#include <gtest/gtest.h>

#include "platform/classes.h"
#include "platform/sysutils.h"
#include "platform/win/forms.h"
#include "platform/win/panel.h"
#include "win_test_support.h"

namespace {

TEST(AsCast, GivesTheObjectAsItsClassOrRaisesInvalidClassTypecast) {
    TForm form(Application);
    TPanel panel(&form);
    EXPECT_EQ(As<TForm>(&form), &form);
    EXPECT_EQ(As<TWinControl>(&panel), &panel);
    EXPECT_EQ(As<TForm>(nullptr), nullptr);
    try {
        As<TForm>(&panel);
        ADD_FAILURE() << "no exception";
    } catch (const EInvalidCast& e) {
        EXPECT_EQ(e.Message(), L"Invalid class typecast");
    }
    EXPECT_THROW(As<TForm>(Application), EInvalidCast);
}

}  // namespace
