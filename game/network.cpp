#include "game/network.h"

#include "game/game.h"
#include "game/record.h"

#include <boost/asio.hpp>
#include <boost/bind/bind.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <chrono>
#include <thread>

#include <algorithm>
#include <iostream>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>

using boost::asio::ip::tcp;
namespace placeholders = boost::placeholders;

std::atomic<bool> C_Network::updateAvailable(false);

namespace
{
// The server setting outlives every static destructor on purpose: an upload
// thread may still be starting while the program exits.
struct ServerSetting
{
    std::string host = MIRVOK_WEB_HOST;
    std::string port = MIRVOK_WEB_PORT;
};

ServerSetting& server()
{
    static ServerSetting* setting = new ServerSetting;
    return *setting;
}

// The whole exchange (connect, write, read) must end this long after the name
// was resolved.
const long kDeadlineMs = 500;

// A server may send anything: the status line and headers are read into a
// buffer that stops growing here, so an endless answer cannot exhaust memory.
const std::size_t kMaxResponseBytes = 64 * 1024;

typedef boost::asio::buffers_iterator<boost::asio::streambuf::const_buffers_type> ResponseIterator;

// The end of the header block: the first "\r\n\r\n", or a blank line right
// after the status line when the server sends no header lines at all (which
// "\r\n\r\n" alone would wait for in vain until the server hangs up).
std::pair<ResponseIterator, bool> headerEnd(ResponseIterator begin, ResponseIterator end)
{
    if (end - begin >= 2 && begin[0] == '\r' && begin[1] == '\n')
        return std::make_pair(begin + 2, true);
    static const char blankLine[] = "\r\n\r\n";
    ResponseIterator at = std::search(begin, end, blankLine, blankLine + 4);
    if (at != end)
        return std::make_pair(at + 4, true);
    // Search again from the start once more has arrived, so neither test is
    // fooled by where a read happened to end.
    return std::make_pair(begin, false);
}

// One HTTP/1.0 request on an event loop of its own. Every handler returns at
// once when the exchange has been stopped; stop is the only way to the end.
class C_Client
{
public:
    // Update form (GET).
    C_Client(boost::asio::io_context& io, const std::string& host, const std::string& port,
             const std::string& path_)
        : resolver(io), socket(io), response(kMaxResponseBytes), deadline(io), stopped(false),
          done(false), post(false), path(path_)
    {
        std::ostream out(&request);
        out << "GET " << path << " HTTP/1.0\r\n";
        out << "Host: " << host << "\r\n";
        out << "Accept: */*\r\n";
        out << "Connection: close\r\n\r\n";
        begin(host, port);
    }

    // Upload form (POST), keeping the record to queue it again on failure.
    C_Client(boost::asio::io_context& io, const std::string& host, const std::string& port,
             const std::string& path_, const std::string& body_, const C_LevelRecord& record_)
        : resolver(io), socket(io), response(kMaxResponseBytes), deadline(io), stopped(false),
          done(false), post(true), body(body_), path(path_), record(record_)
    {
        std::ostream out(&request);
        out << "POST " << path << " HTTP/1.0\r\n";
        out << "Host: " << host << "\r\n";
        out << "User-Agent: mirvok-" << C_Network::kVersion << "\r\n";
        out << "Content-Type: text/plain\r\n";
        out << "Content-Length: " << body.size() << "\r\n";
        out << "Connection: close\r\n\r\n";
        out << body;
        std::clog << path << "\n";
        begin(host, port);
    }

    bool isDone() const { return done; }
    // The server confirmed an upload (status 200).
    bool wasDelivered() const { return delivered; }

    std::string getResponse() const
    {
        auto data = response.data();
        return std::string(boost::asio::buffers_begin(data), boost::asio::buffers_end(data));
    }

    void stop(bool error)
    {
        // Runs once: a second stop (a late timer, say) must not queue the record twice.
        if (stopped)
            return;
        stopped = true;
        boost::system::error_code ignored;
        socket.close(ignored);
        deadline.cancel(ignored);
        if (error && post)
        {
            std::cout << "Error sending, so push to save queue\n";
            g_Game.saveUsageData(record);
        }
        done = true;
    }

private:
    void begin(const std::string& host, const std::string& port)
    {
        // The name resolution is not timed: until it ends the deadline waits forever.
        deadline.expires_at(boost::posix_time::pos_infin);
        check_deadline();
        resolver.async_resolve(host, port,
                               boost::bind(&C_Client::handle_resolve, this, placeholders::_1, placeholders::_2));
    }

    void handle_resolve(const boost::system::error_code& err, const tcp::resolver::results_type& results)
    {
        if (stopped)
            return;
        if (err)
        {
            std::cout << "Error1: " << err.message() << "\n";
            stop(true);
            return;
        }
        deadline.expires_from_now(boost::posix_time::milliseconds(kDeadlineMs));
        endpoints = results;
        connect(endpoints.begin());
    }

    void connect(tcp::resolver::results_type::iterator next)
    {
        if (next == endpoints.end())
        {
            stop(true);
            return;
        }
        tcp::endpoint endpoint = next->endpoint();
        ++next;
        socket.async_connect(endpoint, boost::bind(&C_Client::handle_connect, this, placeholders::_1, next));
    }

    void handle_connect(const boost::system::error_code& err, tcp::resolver::results_type::iterator next)
    {
        if (stopped)
            return;
        if (!err)
        {
            boost::asio::async_write(socket, request,
                                     boost::bind(&C_Client::handle_write_request, this, placeholders::_1));
            return;
        }
        // Quietly on to the next address; the deadline keeps running.
        boost::system::error_code ignored;
        socket.close(ignored);
        connect(next);
    }

    void handle_write_request(const boost::system::error_code& err)
    {
        if (stopped)
            return;
        if (err)
        {
            std::cout << "Error3: " << err.message() << "\n";
            stop(true);
            return;
        }
        boost::asio::async_read_until(socket, response, "\r\n",
                                      boost::bind(&C_Client::handle_read_status_line, this, placeholders::_1));
    }

    void handle_read_status_line(const boost::system::error_code& err)
    {
        if (stopped)
            return;
        if (err)
        {
            std::cout << "Error4: " << err.category().name() << ":" << err.value() << "\n";
            stop(true);
            return;
        }
        std::istream in(&response);
        std::string protocol;
        unsigned int status = 0;
        std::string statusText;
        in >> protocol;
        in >> status;
        std::getline(in, statusText);
        if (!in || protocol.compare(0, 5, "HTTP/") != 0)
        {
            std::cout << "Invalid response\n";
            stop(true);
            return;
        }
        if (status != 200)
        {
            std::cout << "Response returned with status code " << status << ": << " << statusText << "\n";
            stop(true);
            return;
        }
        if (post)
        {
            std::clog << "Sent successfully.\n";
            delivered = true;
            stop(false);
            return;
        }
        boost::asio::async_read_until(socket, response, headerEnd,
                                      boost::bind(&C_Client::handle_read_headers, this, placeholders::_1));
    }

    void handle_read_headers(const boost::system::error_code& err)
    {
        if (stopped)
            return;
        if (err)
        {
            std::cout << "Error5: " << err.category().name() << ":" << err.value() << "\n";
            stop(true);
            return;
        }
        std::istream in(&response);
        std::string header;
        while (std::getline(in, header) && header != "\r")
        {
        }
        if (getResponse().find("available") != std::string::npos)
        {
            std::clog << "\nUpdate available!\n";
            C_Network::updateAvailable = true;
            stop(true);
            return;
        }
        stop(false);
    }

    void check_deadline()
    {
        if (stopped)
            return;
        if (deadline.expires_at() <= boost::asio::deadline_timer::traits_type::now())
        {
            stop(true);
            std::cout << "Network timeout.\n";
            boost::system::error_code ignored;
            socket.close(ignored);
            return;
        }
        deadline.async_wait(boost::bind(&C_Client::check_deadline, this));
    }

    tcp::resolver resolver;
    tcp::socket socket;
    boost::asio::streambuf request;
    boost::asio::streambuf response;
    boost::asio::deadline_timer deadline;
    bool stopped;
    bool done;
    bool post;
    bool delivered = false;
    std::string body;
    std::string path;
    C_LevelRecord record;
    tcp::resolver::results_type endpoints;
};

// Runs one client to its end on the calling thread.
void runToEnd(boost::asio::io_context& io, C_Client& client)
{
    try
    {
        io.run();
    }
    catch (const std::exception& e)
    {
        std::cout << "Network error: " << e.what() << "\n";
        client.stop(true);
    }
    while (!client.isDone())
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
}
} // namespace

void C_Network::checkForUpdates()
{
    const ServerSetting setting = server();
    if (setting.host.empty())
        return;
    boost::asio::io_context io;
    const std::string path = "/mirvok/update.php?version=" + std::to_string(kVersion);
    std::unique_ptr<C_Client> client(new C_Client(io, setting.host, setting.port, path));
    runToEnd(io, *client);
}

bool C_Network::sendUsageData(C_LevelRecord record)
{
    const ServerSetting setting = server();
    if (setting.host.empty())
    {
        // No server configured: keep the record for a later run.
        g_Game.saveUsageData(record);
        return false;
    }
    boost::asio::io_context io;
    std::ostringstream path;
    path << "/mirvok/data.php?version=" << kVersion << "&level=" << record.getLevel()
         << "&user=" << (record.isUserLevel() ? "yes" : "no")
         << "&complete=" << (record.isCompleted() ? "yes" : "no");
    std::unique_ptr<C_Client> client(
        new C_Client(io, setting.host, setting.port, path.str(), record.getPostData(), record));
    runToEnd(io, *client);
    return client->wasDelivered();
}

bool C_Network::foundUpdate()
{
    return updateAvailable;
}

void C_Network::setServer(const std::string& host, const std::string& port)
{
    server().host = host;
    server().port = port;
}

std::string C_Network::getHost()
{
    return server().host;
}

std::string C_Network::getPort()
{
    return server().port;
}
