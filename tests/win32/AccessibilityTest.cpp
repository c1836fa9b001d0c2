// What a screen reader finds in the window, asked as Narrator and NVDA ask: each text field
// named by the label created just before it, and both gradient bars as progress bars with what
// they count and their value "N из M", whose changes are announced.
#include "tests/win32/HostWindow.h"
#include "tests/win32/WindowFixture.h"

#include <gtest/gtest.h>
#include <oleacc.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ui::win32::test {
namespace {

// The accessible object of a control's client area, released with it.
class AccessibleObject {
public:
    // Asks for the control's client-area IAccessible; if the call gives nothing, object_ stays
    // null and Found() is false.
    explicit AccessibleObject(HWND control)
    {
        AccessibleObjectFromWindow(control, OBJID_CLIENT, __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&object_));
    }
    // Gives back the one reference the constructor took.
    ~AccessibleObject()
    {
        if (object_ != nullptr) {
            object_->Release();
        }
    }
    // Copying is deleted, so the reference can never be released twice.
    AccessibleObject(const AccessibleObject&) = delete;
    AccessibleObject& operator=(const AccessibleObject&) = delete;

    bool Found() const { return object_ != nullptr; }

    std::wstring Name() const { return Text(&IAccessible::get_accName); }
    std::wstring Value() const { return Text(&IAccessible::get_accValue); }
    // Calls the object without checking it, so Found() must be asserted first; a role that is not
    // VT_I4 gives -1.
    LONG Role() const
    {
        VARIANT role{};
        object_->get_accRole(Self(), &role);
        return role.vt == VT_I4 ? role.lVal : -1;
    }

private:
    // A VARIANT naming the object itself, not one of its children.
    static VARIANT Self()
    {
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        return self;
    }
    std::wstring Text(HRESULT (STDMETHODCALLTYPE IAccessible::*property)(VARIANT, BSTR*)) const
    {
        BSTR text = nullptr;
        if ((object_->*property)(Self(), &text) != S_OK || text == nullptr) {
            return L"<none>";
        }
        std::wstring result(text, SysStringLen(text));
        SysFreeString(text);
        return result;
    }

    IAccessible* object_ = nullptr;
};

struct FieldCase {
    const char* name;
    Control field;
    const wchar_t* label;
};

// Each row holds the test's name, the field and the exact text of the label that should name it.
const FieldCase Fields[] = {
    {"LinkList", Control::UrlsMemo,
     L"3. Скопируйте ссылку на реестр членов СРО в поле ниже, либо загрузите ссылки на все СРО"},
    {"LogView", Control::LogsMemo, L"Логи"},
};

class FieldNameTest : public testing::TestWithParam<FieldCase> {};

TEST_P(FieldNameTest, IsTheTextOfItsLabel)
{
    WindowFixture fixture;
    fixture.Show();
    const AccessibleObject field(fixture.Item(GetParam().field));
    ASSERT_TRUE(field.Found());
    EXPECT_EQ(field.Name(), GetParam().label);
}

// The rows take their names from each case's name field.
INSTANTIATE_TEST_SUITE_P(Fields, FieldNameTest, testing::ValuesIn(Fields),
                         [](const auto& row) { return std::string(row.param.name); });

// The bars whose value changes Windows announced while it lived.
class ValueChanges {
public:
    // changed_ is static and shared, so it is cleared here and counts only what comes after. The
    // out-of-context hook covers every thread of this process, and its callback runs on this
    // thread while messages are pumped.
    ValueChanges()
    {
        changed_.clear();
        hook_ = SetWinEventHook(EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr,
                                &ValueChanges::Changed, GetCurrentProcessId(), 0,
                                WINEVENT_OUTOFCONTEXT);
    }
    ~ValueChanges() { UnhookWinEvent(hook_); }
    ValueChanges(const ValueChanges&) = delete;
    ValueChanges& operator=(const ValueChanges&) = delete;

    // Whether a change of the bar's client area has been announced.
    static bool Announced(HWND bar)
    {
        return std::find(changed_.begin(), changed_.end(),
                         std::make_pair(bar, LONG{OBJID_CLIENT})) != changed_.end();
    }
    static void Forget() { changed_.clear(); }

private:
    // Records each window and object id that Windows announces, in order, duplicates included.
    static void CALLBACK Changed(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG, DWORD, DWORD)
    {
        changed_.emplace_back(window, object);
    }

    static inline std::vector<std::pair<HWND, LONG>> changed_;
    HWINEVENTHOOK hook_ = nullptr;
};

struct BarCase {
    const char* name;
    Control bar;
    const wchar_t* counts;
    // The form's update method for the bar, called with the form, the position and the maximum.
    std::function<void(TMainForm&, std::int32_t, std::int32_t)> show;
};

const BarCase Bars[] = {
    {"MembersOfThePage", Control::ProgressBar, L"Организации на странице",
     &TMainForm::UpdateProgressBar},
    {"MembersOfTheSro", Control::StagesProgressBar, L"Организации СРО",
     &TMainForm::UpdateStagesProgressBar},
};

class ProgressBarTest : public testing::TestWithParam<BarCase> {};

TEST_P(ProgressBarTest, IsAProgressBarNamedByWhatItCountsWithItsValue)
{
    const BarCase& row = GetParam();
    WindowFixture fixture;
    fixture.Show();
    HWND bar = fixture.Item(row.bar);
    const AccessibleObject accessible(bar);
    ASSERT_TRUE(accessible.Found());
    EXPECT_EQ(accessible.Role(), ROLE_SYSTEM_PROGRESSBAR);
    EXPECT_EQ(accessible.Name(), row.counts);
    // The starting value reads 0 of a maximum of 100.
    EXPECT_EQ(accessible.Value(), L"0 из 100");

    // Made after the first reading, so only the update below can be announced.
    const ValueChanges changes;
    row.show(fixture.Form(), 7, 20);
    EXPECT_EQ(accessible.Value(), L"7 из 20");
    // The event arrives only while messages are pumped, so the test pumps for up to five seconds.
    EXPECT_TRUE(
        fixture.PumpUntil([bar] { return ValueChanges::Announced(bar); }, std::chrono::seconds(5)))
        << "EVENT_OBJECT_VALUECHANGE";

    // A position above the maximum reads as the maximum; the same values again announce nothing.
    row.show(fixture.Form(), 25, 20);
    EXPECT_EQ(accessible.Value(), L"20 из 20");
    // The events of the clamped update are pumped away before Forget, so only the repeat of 20 of
    // 20, equal to the clamped values, could add one.
    PumpMessages();
    ValueChanges::Forget();
    row.show(fixture.Form(), 20, 20);
    PumpMessages();
    EXPECT_FALSE(ValueChanges::Announced(bar));
}

INSTANTIATE_TEST_SUITE_P(Bars, ProgressBarTest, testing::ValuesIn(Bars),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ui::win32::test
