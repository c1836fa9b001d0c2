// Host names outside ASCII: looked up and sent as the TLS server name in their punycode form.
#include "crawl/http/AsciiHostName.h"
#include "crawl/http/Connector.h"
#include "crawl/http/TcpTransport.h"
#include "crawl/http/TlsTransport.h"
#include "tests/support/RegistryServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace crawl::http {
namespace {

using testsupport::RegistryServer;
using testsupport::ScriptedAnswer;

// host is the name as given; ascii is the exact expected result, case included.
struct HostCase {
    const char* name;
    std::u16string host;
    std::u16string ascii;
};

class AsciiHostNameTest : public testing::TestWithParam<HostCase> {};

TEST_P(AsciiHostNameTest, GivesThePunycodeForm)
{
    EXPECT_EQ(AsciiHostName(GetParam().host), GetParam().ascii);
}

// ASCII labels and IP literals pass through with their case kept, while non-ASCII labels are
// lowercased before encoding, so Пример.РФ and реестр.рф share the xn--p1ai label. Only the labels
// holding non-ASCII characters are encoded, and any hyphens inside them are kept.
INSTANTIATE_TEST_SUITE_P(
    Hosts, AsciiHostNameTest,
    testing::Values(HostCase{"AsciiUnchanged", u"Registry.Example.org", u"Registry.Example.org"},
                    HostCase{"IpLiteralUnchanged", u"127.0.0.1", u"127.0.0.1"},
                    HostCase{"Cyrillic", u"реестр.рф", u"xn--e1aa5aceg.xn--p1ai"},
                    HostCase{"CapitalsLowered", u"Пример.РФ", u"xn--e1afmkfd.xn--p1ai"},
                    HostCase{"Yo", u"ёлка.рф", u"xn--80atc1g.xn--p1ai"},
                    HostCase{"OnlyTheLabelsOutsideAscii", u"sro.реестр-сро.example",
                             u"sro.xn----itba1bgcbfch.example"},
                    HostCase{"LatinWithAccent", u"mañana.example", u"xn--maana-pta.example"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(TlsServerName, ANameOutsideAsciiIsSentInItsPunycodeForm)
{
    RegistryServer server(RegistryServer::Tls::On);
    server.Answer("/x", ScriptedAnswer::Json("{}"));
    WaitPolicy policy;
    policy.readTimeout = std::chrono::seconds(20);
    const SocketAddress address = ResolveHost(u"127.0.0.1", server.Port(), false);
    TlsClientContext client;
    TlsTransport tls(std::make_unique<TcpTransport>(ConnectTo(address, policy), policy), client,
                     u"Реестр.РФ", u"Реестр.РФ:443", false);
    tls.Send("POST /x HTTP/1.0\r\nHost: a\r\nContent-Length: 2\r\n\r\n{}");
    char answer[256];
    // Waiting for some answer bytes ensures the handshake and the request are done before the
    // server's record is read.
    EXPECT_GT(tls.Receive(answer, sizeof answer), 0u);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The name sent is the lowercased punycode, the same form the table gives for реестр.рф.
    EXPECT_EQ(requests[0].serverName, "xn--e1aa5aceg.xn--p1ai");
}

} // namespace
} // namespace crawl::http
