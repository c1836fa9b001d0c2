// The benchmark registry as a program of its own, for the Windows benchmarks under Wine: served
// from outside Wine, the registry's side of a request stays out of the Windows edition's figures,
// as a real registry's does. Prints "host:port" on a line once it accepts connections and
// serves until its standard input closes.
//
// Usage: bench_registry_server [members=1000] [1 keep-alive (default), 2 closing every
// connection]
#include "bench/crawl/BenchRegistry.h"
#include "bench/crawl/Figures.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    const auto members = static_cast<std::size_t>(bench::ArgumentOr(argc, argv, 1, 1000));
    const bool keepAlive = bench::ArgumentOr(argc, argv, 2, 1) == 1;
    testsupport::FakeRegistry registry;
    bench::FillRegistry(registry, members);
    if (keepAlive) {
        registry.Server().KeepConnectionsAlive();
    }
    std::printf("%s\n", registry.HostAndPort().c_str());
    std::fflush(stdout);
    for (std::string ignored; std::getline(std::cin, ignored);) {
    }
    return 0;
}
