// The HTTP client against a real server on 127.0.0.1 that the test starts on a
// free port: what is sent byte for byte, what each kind of answer does to the
// update flag and to the save queue, and that a hostile server cannot hang or
// crash the client. Nothing here reaches beyond this machine.
#include "game/network.h"

#include "game/game.h"
#include "game/record.h"

#include <gtest/gtest.h>

#include "game/loopback_server.h"
#include "support/kept_records.h"

#include <functional>

using boost::asio::ip::tcp;

namespace
{
C_LevelRecord sampleRecord()
{
    // A narrow level by an author, with a multi-byte letter in its name.
    return C_LevelRecord(4, true, "Caf\xc3\xa9", "Ann", std::string(32, '#') + "\n", "UURD L", false, 12.5);
}

struct Output
{
    std::string out;
    std::string log;
};

// Runs the exchange on this thread and returns what it printed on each stream.
Output capture(const std::function<void()>& exchange)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    exchange();
    Output o;
    o.out = testing::internal::GetCapturedStdout();
    o.log = testing::internal::GetCapturedStderr();
    return o;
}

class NetworkTest : public testing::Test
{
protected:
    void SetUp() override
    {
        oldHost = C_Network::getHost();
        oldPort = C_Network::getPort();
        C_Network::updateAvailable = false;
        g_Game.saveQueue->popAll();
    }
    void TearDown() override
    {
        C_Network::setServer(oldHost, oldPort);
        C_Network::updateAvailable = false;
        g_Game.saveQueue->popAll();
    }
    void useServer(const LoopbackServer& server) { C_Network::setServer("127.0.0.1", server.port()); }
    std::vector<C_LevelRecord> requeued() { return takeKeptRecords(); }

    std::string oldHost;
    std::string oldPort;
};
} // namespace

TEST_F(NetworkTest, UpdateRequestIsSentExactly)
{
    LoopbackServer server("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nnothing new");
    useServer(server);
    capture([] { C_Network::checkForUpdates(); });
    EXPECT_EQ(server.request(), "GET /mirvok/update.php?version=23 HTTP/1.0\r\n"
                                "Host: 127.0.0.1\r\n"
                                "Accept: */*\r\n"
                                "Connection: close\r\n\r\n");
}

TEST_F(NetworkTest, UpdateFlagFollowsTheBodyThatCameWithTheHeaders)
{
    struct Case
    {
        const char* answer;
        bool flag;
    };
    const Case cases[] = {
        {"HTTP/1.0 200 OK\r\nX-A: 1\r\nX-B: 2\r\n\r\nversion 24 available", true},
        {"HTTP/1.1 200 OK\r\n\r\navailable", true},
        {"HTTP/1.0 200 OK\r\n\r\nup to date", false},
        {"HTTP/1.0 200 OK\r\nX-Note: available\r\n\r\n", false}, // a header is not the body
        {"HTTP/1.0 404 Not Found\r\n\r\navailable", false},
        // Only a 200 is an answer: a redirection or another success is not.
        {"HTTP/1.0 301 Moved Permanently\r\n\r\navailable", false},
        {"HTTP/1.0 302 Found\r\n\r\navailable", false},
        {"HTTP/1.0 204 No Content\r\n\r\navailable", false},
    };
    for (const Case& c : cases)
    {
        C_Network::updateAvailable = false;
        LoopbackServer server(c.answer);
        useServer(server);
        Output o = capture([] { C_Network::checkForUpdates(); });
        EXPECT_EQ(C_Network::foundUpdate(), c.flag) << c.answer << o.out << o.log;
        EXPECT_EQ(o.log.find("\nUpdate available!\n") != std::string::npos, c.flag) << c.answer;
    }
}

TEST_F(NetworkTest, OtherStatusPrintsItsLineAsWritten)
{
    LoopbackServer server("HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    useServer(server);
    Output o = capture([] { C_Network::checkForUpdates(); });
    EXPECT_EQ(o.out, "Response returned with status code 404: <<  Not Found\r\n");
    EXPECT_FALSE(C_Network::foundUpdate());
}

TEST_F(NetworkTest, StatusLineWithoutProtocolIsInvalid)
{
    const char* answers[] = {"FTP/1.0 200 OK\r\n\r\navailable", "garbage\r\n\r\n", "HTTP/1.0 abc\r\n\r\n"};
    for (const char* answer : answers)
    {
        LoopbackServer server(answer);
        useServer(server);
        Output o = capture([] { C_Network::checkForUpdates(); });
        EXPECT_EQ(o.out, "Invalid response\n") << answer;
        EXPECT_FALSE(C_Network::foundUpdate());
    }
}

TEST_F(NetworkTest, UploadIsSentExactlyAndNotQueuedOnSuccess)
{
    LoopbackServer server("HTTP/1.0 200 OK\r\n\r\n");
    useServer(server);
    const C_LevelRecord record = sampleRecord();
    Output o = capture([&] { C_Network::sendUsageData(record); });
    const std::string body = "*Caf\xc3\xa9\nAnn\n" + std::string(32, '#') + "\n\nUURD L\n12.5";
    const std::string path = "/mirvok/data.php?version=23&level=4&user=yes&complete=no";
    // The name has a two-byte letter: the length counts bytes.
    EXPECT_EQ(body.size(), 56u);
    EXPECT_EQ(server.request(), "POST " + path + " HTTP/1.0\r\n"
                                "Host: 127.0.0.1\r\n"
                                "User-Agent: mirvok-23\r\n"
                                "Content-Type: text/plain\r\n"
                                "Content-Length: 56\r\n"
                                "Connection: close\r\n\r\n" + body);
    EXPECT_EQ(o.log, path + "\nSent successfully.\n");
    EXPECT_EQ(o.out, "");
    EXPECT_TRUE(requeued().empty());
}

TEST_F(NetworkTest, FailedUploadsGoBackToTheQueue)
{
    struct Case
    {
        const char* answer;
        LoopbackServer::Mode mode;
        const char* printed;
    };
    const Case cases[] = {
        {"HTTP/1.0 500 Internal Server Error\r\n\r\n", LoopbackServer::Answer,
         "Response returned with status code 500: <<  Internal Server Error\r\n"
         "Error sending, so push to save queue\n"},
        {"", LoopbackServer::Silent, "Error sending, so push to save queue\nNetwork timeout.\n"},
        {"nonsense\r\n", LoopbackServer::Answer, "Invalid response\nError sending, so push to save queue\n"},
        // Only a 200 says the record is stored: a redirection is not.
        {"HTTP/1.0 302 Found\r\n\r\n", LoopbackServer::Answer,
         "Response returned with status code 302: <<  Found\r\n"
         "Error sending, so push to save queue\n"},
        {"HTTP/1.0 301 Moved Permanently\r\nLocation: http://elsewhere/\r\n\r\n", LoopbackServer::Answer,
         "Response returned with status code 301: <<  Moved Permanently\r\n"
         "Error sending, so push to save queue\n"},
        {"HTTP/1.0 201 Created\r\n\r\n", LoopbackServer::Answer,
         "Response returned with status code 201: <<  Created\r\n"
         "Error sending, so push to save queue\n"},
    };
    for (const Case& c : cases)
    {
        LoopbackServer server(c.answer, c.mode);
        useServer(server);
        Output o = capture([] { C_Network::sendUsageData(sampleRecord()); });
        EXPECT_EQ(o.out, c.printed);
        std::vector<C_LevelRecord> back = requeued();
        ASSERT_EQ(back.size(), 1u) << c.printed;
        EXPECT_EQ(back[0].getPostData(), sampleRecord().getPostData());
        EXPECT_EQ(back[0].getLevel(), 4u);
    }
}

TEST_F(NetworkTest, NameThatDoesNotResolve)
{
    // Rejected by the resolver itself, without asking any name server.
    C_Network::setServer("no..such..host", "80");
    Output update = capture([] { C_Network::checkForUpdates(); });
    EXPECT_EQ(update.out.rfind("Error1: ", 0), 0u) << update.out;
    EXPECT_TRUE(requeued().empty());

    Output upload = capture([] { C_Network::sendUsageData(sampleRecord()); });
    EXPECT_EQ(upload.out.rfind("Error1: ", 0), 0u) << upload.out;
    EXPECT_NE(upload.out.find("Error sending, so push to save queue\n"), std::string::npos);
    EXPECT_EQ(requeued().size(), 1u);
}

TEST_F(NetworkTest, RefusedConnectionEndsQuietlyAndQueues)
{
    // A port that was just free: nothing listens there.
    std::string port;
    {
        boost::asio::io_context io;
        tcp::acceptor probe(io, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0));
        port = std::to_string(probe.local_endpoint().port());
    }
    C_Network::setServer("127.0.0.1", port);
    Output o = capture([] { C_Network::sendUsageData(sampleRecord()); });
    EXPECT_EQ(o.out, "Error sending, so push to save queue\n");
    EXPECT_EQ(requeued().size(), 1u);
}

TEST_F(NetworkTest, HostileServersAreCutOff)
{
    // Headers that never end, a status line that never ends, a huge body:
    // each exchange ends (buffer limit or deadline) without taking the update.
    LoopbackServer endlessHeaders("HTTP/1.0 200 OK\r\n", LoopbackServer::EndlessBytes);
    useServer(endlessHeaders);
    capture([] { C_Network::checkForUpdates(); });
    EXPECT_FALSE(C_Network::foundUpdate());

    LoopbackServer endlessLine("availableavailable", LoopbackServer::EndlessBytes);
    useServer(endlessLine);
    Output o = capture([] { C_Network::checkForUpdates(); });
    EXPECT_FALSE(C_Network::foundUpdate());
    EXPECT_EQ(o.out.rfind("Error4: ", 0), 0u) << o.out;

    LoopbackServer hugeBody("HTTP/1.0 200 OK\r\n\r\n" + std::string(1 << 20, 'x'));
    useServer(hugeBody);
    capture([] { C_Network::checkForUpdates(); });
    EXPECT_FALSE(C_Network::foundUpdate());

    LoopbackServer silent("", LoopbackServer::Silent);
    useServer(silent);
    o = capture([] { C_Network::checkForUpdates(); });
    EXPECT_EQ(o.out, "Network timeout.\n");
}

TEST_F(NetworkTest, LocalhostReachesALoopbackServer)
{
    // Whatever order the resolver gives the loopback addresses in (an IPv6 one
    // first is refused here), the client walks on until one connects.
    LoopbackServer server("HTTP/1.0 200 OK\r\n\r\navailable");
    C_Network::setServer("localhost", server.port());
    Output o = capture([] { C_Network::checkForUpdates(); });
    EXPECT_TRUE(C_Network::foundUpdate()) << o.out << o.log;
}

TEST_F(NetworkTest, NoServerConfiguredSendsNothing)
{
    C_Network::setServer("", "80");
    Output o = capture([] {
        C_Network::checkForUpdates();
        C_Network::sendUsageData(sampleRecord());
    });
    EXPECT_EQ(o.out, "");
    EXPECT_FALSE(C_Network::foundUpdate());
    EXPECT_EQ(requeued().size(), 1u); // kept for a run that has a server
}
