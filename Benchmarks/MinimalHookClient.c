/* The least a hook client can do: connect to the socket in argv[1], send argv[2], half-close and
   read the reply to its end. With no arguments it exits at once, as a bare process baseline. */
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3) return 0;
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    if (sock < 0) return 0;
    struct sockaddr_un address;
    memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    strncpy(address.sun_path, argv[1], sizeof address.sun_path - 1);
    if (connect(sock, (struct sockaddr*)&address, sizeof address) != 0) return 0;
    const char* payload = argv[2];
    size_t left = strlen(payload);
    while (left > 0) {
        ssize_t sent = send(sock, payload, left, MSG_NOSIGNAL);
        if (sent <= 0) break;
        payload += sent;
        left -= (size_t)sent;
    }
    shutdown(sock, SHUT_WR);
    char buffer[4096];
    while (recv(sock, buffer, sizeof buffer, 0) > 0) {
    }
    close(sock);
    return 0;
}
