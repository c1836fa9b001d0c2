// The SRO link collection on the UI thread: while its request waits for a held TLS handshake or
// a slow name lookup, the window keeps handling its messages.
#include "tests/support/FakeRegistry.h"
#include "tests/support/SlowHostLookup.h"
#include "tests/win32/WindowFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ui::win32::test {
namespace {

constexpr UINT PostedMessage = WM_APP + 1;

// What the thread did with its messages while the collection's request was stalled.
struct MessagesWhileStalled {
    std::function<bool()> stalled;
    int timerTicks = 0;
    bool postedTaken = false;
    HWND receiver = nullptr;
};

MessagesWhileStalled* current = nullptr;

LRESULT CALLBACK ReceiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == PostedMessage) {
        current->postedTaken = current->stalled();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
{
    if (!current->stalled()) {
        return;
    }
    if (++current->timerTicks == 1) {
        PostMessageW(current->receiver, PostedMessage, 0, 0);
    }
}

// A message-only window that takes the posted message.
HWND MakeReceiver()
{
    static const ATOM atom = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = ReceiverProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"CollectionWaitReceiver";
        return RegisterClassW(&windowClass);
    }();
    return CreateWindowExW(0, MAKEINTATOM(atom), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

std::u16string Ascii(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// The window on a fake registry of one SRO.
class CollectionWait : public ::testing::Test {
protected:
    CollectionWait() { registry.AddSro("s1"); }

    // Collects the links with the window's timer ticking every 100 ms and a message posted
    // from its first tick, and tells what ran while `stalled` held.
    MessagesWhileStalled CollectWhile(std::function<bool()> stalled)
    {
        MessagesWhileStalled seen{std::move(stalled)};
        seen.receiver = MakeReceiver();
        current = &seen;
        fixture.Show();
        const UINT_PTR timer = SetTimer(fixture.Window().Handle(), 1, 100, Tick);
        SendMessageW(fixture.Item(Control::Button1), BM_CLICK, 0, 0);
        KillTimer(fixture.Window().Handle(), timer);
        DestroyWindow(seen.receiver);
        current = nullptr;
        return seen;
    }

    // The log's last two lines.
    std::vector<std::wstring> LastLogLines() const
    {
        std::vector<std::wstring> lines;
        const std::wstring text = WindowText(fixture.Item(Control::LogsMemo));
        std::size_t start = 0;
        for (std::size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos;
             start = end + 2) {
            lines.push_back(text.substr(start, end - start));
        }
        lines.push_back(text.substr(start));
        while (!lines.empty() && lines.back().empty()) {
            lines.pop_back();
        }
        return {lines.end() - std::min<std::size_t>(2, lines.size()), lines.end()};
    }

    const std::vector<std::wstring> completeLog{L"Загружаем страницу 1",
                                                L"Все ссылки на СРО загружены: 1"};
    testsupport::FakeRegistry registry;
    WindowFixture fixture{Ascii(registry.HostAndPort())};
};

TEST_F(CollectionWait, WindowHandlesMessagesWhileTheTlsHandshakeIsHeld)
{
    testsupport::RegistryServer& server = registry.Server();
    server.HoldHandshakes(1, std::chrono::seconds(3));
    const MessagesWhileStalled seen = CollectWhile([&] { return server.Requests().empty(); });
    EXPECT_GE(seen.timerTicks, 10);
    EXPECT_TRUE(seen.postedTaken);
    EXPECT_EQ(LastLogLines(), completeLog);
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(CollectionWait, WindowHandlesMessagesWhileTheNameLookupIsSlow)
{
    const testsupport::SlowHostLookup slowLookup(std::chrono::seconds(2));
    const MessagesWhileStalled seen = CollectWhile([&] { return slowLookup.Looking(); });
    EXPECT_GE(seen.timerTicks, 5);
    EXPECT_TRUE(seen.postedTaken);
    EXPECT_EQ(LastLogLines(), completeLog);
    EXPECT_EQ(registry.Server().Requests().size(), 1u);
}

} // namespace
} // namespace ui::win32::test
