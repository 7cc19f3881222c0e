// A small HTTP server on 127.0.0.1 and a free port for the network tests. It
// accepts connections one after the other, reads each request (headers and
// Content-Length body) and answers the way the test asks.
#pragma once

#include <boost/asio.hpp>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackServer
{
public:
    enum Mode
    {
        Answer,       // write the answer, then close
        Silent,       // read the request and never answer
        EndlessBytes, // keep writing the answer text over and over
    };

    explicit LoopbackServer(const std::string& answer_, Mode mode_ = Answer)
        : acceptor(io, boost::asio::ip::tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0)),
          answer(answer_), mode(mode_)
    {
        accept();
        worker = std::thread([this] { io.run(); });
    }

    ~LoopbackServer() { finish(); }

    std::string port() const { return std::to_string(acceptor.local_endpoint().port()); }

    // Everything the client sent on the first connection; the server is stopped first.
    std::string request()
    {
        finish();
        return requests.empty() ? std::string() : requests[0];
    }

    // Waits (a few seconds at most) until n requests have arrived; what arrived.
    std::vector<std::string> waitForRequests(std::size_t n)
    {
        std::unique_lock<std::mutex> lock(mutex);
        arrived.wait_for(lock, std::chrono::seconds(10), [&] { return requests.size() >= n; });
        return requests;
    }

    // Waits (a few seconds at most) until n answers have been written out whole,
    // so that a client on another thread is not cut off when the test ends.
    bool waitForAnswers(std::size_t n)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return arrived.wait_for(lock, std::chrono::seconds(10), [&] { return answers >= n; });
    }

private:
    struct Connection
    {
        explicit Connection(boost::asio::io_context& io) : socket(io) {}
        boost::asio::ip::tcp::socket socket;
        boost::asio::streambuf in;
        boost::asio::streambuf drain;
    };

    void finish()
    {
        if (worker.joinable())
        {
            io.stop();
            worker.join();
        }
    }

    void accept()
    {
        auto c = std::make_shared<Connection>(io);
        acceptor.async_accept(c->socket, [this, c](const boost::system::error_code& ec) {
            if (ec)
                return;
            readRequest(c);
            accept();
        });
    }

    void readRequest(std::shared_ptr<Connection> c)
    {
        boost::asio::async_read_until(c->socket, c->in, "\r\n\r\n", [this, c](const boost::system::error_code& ec, std::size_t n) {
            if (ec)
                return;
            auto data = c->in.data();
            std::string all(boost::asio::buffers_begin(data), boost::asio::buffers_end(data));
            std::size_t length = 0;
            const std::string head = all.substr(0, n);
            const std::string::size_type at = head.find("Content-Length: ");
            if (at != std::string::npos)
                length = std::stoul(head.substr(at + 16));
            const std::size_t have = all.size() - n;
            if (have >= length)
            {
                received(all);
                respond(c);
                return;
            }
            boost::asio::async_read(c->socket, c->in, boost::asio::transfer_exactly(length - have),
                                    [this, c](const boost::system::error_code&, std::size_t) {
                                        auto d = c->in.data();
                                        received(std::string(boost::asio::buffers_begin(d), boost::asio::buffers_end(d)));
                                        respond(c);
                                    });
        });
    }

    void received(const std::string& request)
    {
        std::lock_guard<std::mutex> lock(mutex);
        requests.push_back(request);
        arrived.notify_all();
    }

    void respond(std::shared_ptr<Connection> c)
    {
        if (mode == Silent)
        {
            // Keep the connection open until the client gives up.
            boost::asio::async_read(c->socket, c->drain, [c](const boost::system::error_code&, std::size_t) {});
            return;
        }
        boost::asio::async_write(c->socket, boost::asio::buffer(answer), [this, c](const boost::system::error_code& ec, std::size_t) {
            if (!ec && mode == EndlessBytes)
            {
                respond(c);
                return;
            }
            boost::system::error_code ignored;
            c->socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
            c->socket.close(ignored);
            std::lock_guard<std::mutex> lock(mutex);
            ++answers;
            arrived.notify_all();
        });
    }

    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor acceptor;
    std::string answer;
    Mode mode;
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::string> requests;
    std::size_t answers = 0;
    std::thread worker;
};
