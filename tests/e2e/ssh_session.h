// A real sshd for end-to-end tests of a login from another machine: run as
// this user on a free local port, with a host key, a configuration and a
// user key of its own in a scratch directory (nothing of the user's ~/.ssh),
// X11 forwarding on; and a proxy in front of it that counts the bytes on the
// connection.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "e2e/x_session.h"
#include "os/file_descriptor.h"
#include "pc/command_processor.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"

namespace tivro::testing {

// What a test of a login needs and lacks, with the packages that bring it.
inline std::string MissingSshTools() {
  const char* path = std::getenv("PATH");
  std::string missing;
  for (const auto& [program, package] :
       {std::pair{"/usr/sbin/sshd", "openssh-server"}, std::pair{"ssh", "openssh-client"},
        std::pair{"ssh-keygen", "openssh-client"}, std::pair{"xauth", "xauth"}}) {
    if (!os::FindProgram(program, path ? path : "")) {
      missing += std::string(missing.empty() ? "" : ", ") + program + " (" + package + ")";
    }
  }
  return missing;
}

// A socket listening on 127.0.0.1 at a port the system picks; -1 on failure.
inline int ListenOnFreePort(std::uint16_t& port) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(listener, 4) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (listener >= 0) ::close(listener);
    return -1;
  }
  port = ntohs(address.sin_port);
  return listener;
}

inline int ConnectToLocalPort(std::uint16_t port) {
  const int connection = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (connection >= 0 &&
      ::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    return connection;
  }
  if (connection >= 0) ::close(connection);
  return -1;
}

// Passes connections on to a port and counts the bytes each way, one
// connection at a time.
class CountingProxy {
 public:
  explicit CountingProxy(std::uint16_t target) : target_(target) {
    listener_ = ListenOnFreePort(port_);
    if (listener_ < 0) throw std::runtime_error("no port for the counting proxy");
    thread_ = std::thread([this] { Serve(); });
  }
  CountingProxy(const CountingProxy&) = delete;
  CountingProxy& operator=(const CountingProxy&) = delete;
  ~CountingProxy() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }

  std::uint16_t Port() const { return port_; }
  // Bytes from the client to the server and back, so far.
  std::uint64_t Up() const { return up_; }
  std::uint64_t Down() const { return down_; }

 private:
  void Serve() {
    while (!stop_) {
      pollfd waiting{listener_, POLLIN, 0};
      if (::poll(&waiting, 1, 100) <= 0) continue;
      const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      const int server = ConnectToLocalPort(target_);
      if (server >= 0) Pass(client, server);
      ::close(client);
      if (server >= 0) ::close(server);
    }
  }

  void Pass(int client, int server) {
    std::array<char, 65536> buffer{};
    while (!stop_) {
      std::array<pollfd, 2> ends{pollfd{client, POLLIN, 0}, pollfd{server, POLLIN, 0}};
      if (::poll(ends.data(), ends.size(), 100) <= 0) continue;
      for (std::size_t i = 0; i < ends.size(); ++i) {
        if (!(ends[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const ssize_t count = ::read(ends[i].fd, buffer.data(), buffer.size());
        if (count <= 0) return;
        (i == 0 ? up_ : down_) += static_cast<std::uint64_t>(count);
        const std::string_view bytes(buffer.data(), static_cast<std::size_t>(count));
        if (os::WriteAll(i == 0 ? server : client, bytes) != 0) return;
      }
    }
  }

  std::uint16_t target_;
  std::uint16_t port_ = 0;
  int listener_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<std::uint64_t> up_{0};
  std::atomic<std::uint64_t> down_{0};
  std::thread thread_;
};

// sshd as this user. Run by root, sshd wants the directory its service makes
// at boot, /run/sshd; where it is missing, sshd runs in a mount namespace of
// its own with an empty /run, where the directory is made: the system's /run
// is never touched.
class SshServer {
 public:
  SshServer() {
    Keygen("host_key");
    Keygen("user_key");
    std::filesystem::copy_file(files_.File("user_key.pub"), files_.File("authorized_keys"));
    std::vector<std::string> sshd{"/usr/sbin/sshd",           "-D", "-f",
                                  files_.File("sshd_config"), "-E", files_.File("sshd.log")};
    if (::geteuid() == 0 && !std::filesystem::is_directory("/run/sshd")) {
      sshd.insert(sshd.begin(),
                  {"/usr/bin/unshare", "--mount", "--propagation", "private", "/bin/sh", "-c",
                   "mount -t tmpfs -o mode=755 tmpfs /run && mkdir -m 755 /run/sshd && "
                   "exec \"$@\"",
                   "sh"});
    }
    const int reserved = ListenOnFreePort(port_);
    if (reserved < 0) throw std::runtime_error("no port for sshd");
    ::close(reserved);
    files_.Write("sshd_config", ServerConfiguration());
    server_.emplace(files_.Path(), sshd);
    if (!WaitUntil([&] {
          const int probe = ConnectToLocalPort(port_);
          if (probe >= 0) ::close(probe);
          return probe >= 0;
        })) {
      throw std::runtime_error("sshd does not listen: " + files_.Read("sshd.log"));
    }
    proxy_.emplace(port_);
    files_.Write("known_hosts", "tivro-test " + files_.Read("host_key.pub"));
    files_.Write("ssh_config", ClientConfiguration());
  }

  // The ssh command that logs in through the counting proxy, with `options`
  // (such as -X or -tt) before the remote command.
  std::vector<std::string> Ssh(const std::vector<std::string>& options,
                               const std::string& remoteCommand) const {
    std::vector<std::string> command{"ssh", "-F", files_.File("ssh_config")};
    command.insert(command.end(), options.begin(), options.end());
    command.insert(command.end(), {"tivro-test", remoteCommand});
    return command;
  }
  const CountingProxy& Connection() const { return *proxy_; }
  // The client's configuration, whose host "tivro-test" is this server.
  std::string ClientConfigurationFile() const { return files_.File("ssh_config"); }
  std::string Log() const { return files_.Read("sshd.log"); }

 private:
  void Keygen(const std::string& name) const {
    const auto result = RunBuiltProgram(
        "/usr/bin/env", {"ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", files_.File(name)});
    if (result.status != 0) throw std::runtime_error("ssh-keygen failed: " + result.err);
  }

  std::string ServerConfiguration() const {
    return "ListenAddress 127.0.0.1:" + std::to_string(port_) +
           "\n"
           "HostKey " +
           files_.File("host_key") +
           "\n"
           "AuthorizedKeysFile " +
           files_.File("authorized_keys") +
           "\n"
           "PidFile none\n"
           "AuthenticationMethods publickey\n"
           "PasswordAuthentication no\n"
           "KbdInteractiveAuthentication no\n"
           "UsePAM no\n"
           "StrictModes no\n"
           "PermitRootLogin prohibit-password\n"
           "X11Forwarding yes\n"
           "X11UseLocalhost yes\n"
           "XAuthLocation /usr/bin/xauth\n"
           "PermitUserRC no\n"
           "PrintMotd no\n"
           "PrintLastLog no\n"
           "UseDNS no\n"
           // The forwarded display's cookie goes here, not into the user's ~/.Xauthority;
           // and the login's home is the test's, so that the user's shell start-up
           // files (a ~/.bashrc, which Debian's bash reads for sshd's sessions) stay
           // out of it.
           "SetEnv XAUTHORITY=" +
           files_.File("remote.xauth") + " HOME=" + files_.Path().string() + "\n";
  }

  // Debian's ssh_config makes -X trusted forwarding, as here: the X server
  // then lets the program use every extension, but counts it as remote.
  std::string ClientConfiguration() const {
    return "Host tivro-test\n"
           "  HostName 127.0.0.1\n"
           "  Port " +
           std::to_string(proxy_->Port()) +
           "\n"
           "  HostKeyAlias tivro-test\n"
           "  IdentityFile " +
           files_.File("user_key") +
           "\n"
           "  IdentitiesOnly yes\n"
           "  UserKnownHostsFile " +
           files_.File("known_hosts") +
           "\n"
           "  GlobalKnownHostsFile " +
           files_.File("known_hosts") +
           "\n"
           "  StrictHostKeyChecking yes\n"
           "  BatchMode yes\n"
           "  ControlMaster no\n"
           "  ForwardX11Trusted yes\n"
           "  LogLevel ERROR\n";
  }

  ScratchDirectory files_;
  std::uint16_t port_ = 0;
  std::optional<BesideProgram> server_;
  std::optional<CountingProxy> proxy_;
};

}  // namespace tivro::testing
