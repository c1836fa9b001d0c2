// The delaying proxy hands every byte on unchanged in both directions and passes closes on,
// whether the server keeps its connections alive or closes each one.
#include "tests/support/DelayProxy.h"
#include "crawl/http/HttpClient.h"
#include "crawl/text/Text.h"
#include "tests/support/RegistryServer.h"

#include <gtest/gtest.h>

namespace testsupport {
namespace {

using namespace std::chrono_literals;

TEST(DelayProxy, CarriesRequestsAndAnswersWhetherConnectionsAreKeptOrClosed)
{
    for (const bool keepAlive : {true, false}) {
        SCOPED_TRACE(keepAlive ? "kept alive" : "closed");
        RegistryServer server(RegistryServer::Tls::On);
        if (keepAlive) {
            server.KeepConnectionsAlive();
        }
        server.SetHandler([](const RecordedRequest& request) {
            return ScriptedAnswer::Json("[\"" + request.body + "\"]");
        });
        const DelayProxy proxy(server.Port(), 5ms);
        crawl::http::HttpClient client;
        client.SetTimeouts({5000ms, 5000ms});
        const std::string body(40000, 'x'); // more than one piece
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(client.Post(crawl::Utf8ToUtf16("https://" + proxy.HostAndPort() + "/a"),
                                  {crawl::Utf8ToUtf16(body)}),
                      crawl::Utf8ToUtf16("[\"" + body + "\"]"));
        }
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 3u);
        EXPECT_EQ(requests[2].Header("Host"), proxy.HostAndPort());
        EXPECT_EQ(server.Counts().connections, keepAlive ? 1u : 3u);
    }
}

} // namespace
} // namespace testsupport
