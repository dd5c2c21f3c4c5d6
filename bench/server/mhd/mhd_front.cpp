// libmicrohttpd with the server's own front settings, answering every request "ok\n" as
// /healthz does, for bench/server/front_attack_figures.sh (FRONT=mhd): what the library alone
// gives under the same attacks as the server's hand-written front.
//   tessaly_front_mhd [PORT]   prints "serving on 127.0.0.1:PORT with libmicrohttpd", stops on SIGTERM
#include <microhttpd.h>
#include <signal.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

MHD_Result answer(void*, MHD_Connection* connection, const char*, const char*, const char*, const char*,
                  size_t* uploadSize, void** state) {
  static int seen;
  if (*state != &seen) {  // the head has arrived; the body, if any, comes in the next calls
    *state = &seen;
    return MHD_YES;
  }
  if (*uploadSize != 0) {
    *uploadSize = 0;
    return MHD_YES;
  }
  static char ok[] = "ok\n";
  MHD_Response* response = MHD_create_response_from_buffer(3, ok, MHD_RESPMEM_PERSISTENT);
  MHD_add_response_header(response, "Content-Type", "text/plain; charset=utf-8");
  const MHD_Result queued = MHD_queue_response(connection, MHD_HTTP_OK, response);
  MHD_destroy_response(response);
  return queued;
}

}  // namespace

int main(int argc, char** argv) {
  const auto port = static_cast<std::uint16_t>(argc > 1 ? std::atoi(argv[1]) : 0);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  // As the server's defaults: 4 reading threads, 1,024 connections, 64 per address, an idle
  // connection closed after 5 s, a backlog of 1,024, and the head within 32 KiB of memory.
  MHD_Daemon* daemon = MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL, port, nullptr, nullptr, answer,
                                        nullptr, MHD_OPTION_THREAD_POOL_SIZE, 4u, MHD_OPTION_CONNECTION_LIMIT, 1024u,
                                        MHD_OPTION_PER_IP_CONNECTION_LIMIT, 64u, MHD_OPTION_CONNECTION_TIMEOUT, 5u,
                                        MHD_OPTION_LISTEN_BACKLOG_SIZE, 1024u, MHD_OPTION_CONNECTION_MEMORY_LIMIT,
                                        static_cast<size_t>(32768), MHD_OPTION_END);
  if (!daemon) {
    std::fprintf(stderr, "libmicrohttpd did not start\n");
    return 1;
  }
  const MHD_DaemonInfo* bound = MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_BIND_PORT);
  std::printf("serving on 127.0.0.1:%u with libmicrohttpd\n", bound ? bound->port : port);
  std::fflush(stdout);
  int signal = 0;
  sigwait(&stop, &signal);
  MHD_stop_daemon(daemon);
  return 0;
}
