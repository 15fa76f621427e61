// Runs the razir program as a user would, for the fault and station suites: its exit code
// and everything it printed.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const std::string kRazir = std::string(RAZIR_BIN_DIR) + "/razir";

struct Salida {
    int codigo = -1;
    std::string texto;  // standard output and error together
};

// Runs razir with `args`; `antes` runs in the child before the program starts (limits, user).
// The output goes through a pipe: a file-size limit must not silence the messages.
inline Salida Razir(const std::vector<std::string>& args, const std::function<void()>& antes = {}) {
    int out[2];
    if (pipe(out) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        if (antes) antes();
        std::vector<char*> argv{const_cast<char*>(kRazir.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    Salida s;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) s.texto.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    s.codigo = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return s;
}

}  // namespace
