// Another station holding a table exclusively, for the tests of what a report does meanwhile:
// a child process opens the table exclusively and keeps it until Suelta (or the destructor).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/2_db/table.h"

class OtraEstacion {
public:
    // Returns once the child holds `tabla` of the alias `alias`.
    OtraEstacion(const std::string& alias, const std::string& tabla) {
        if (pipe(listo_) != 0 || pipe(suelta_) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            int code = 1;
            try {
                db::TTable t;
                t.DatabaseName = alias;
                t.TableName = tabla;
                t.Exclusive = true;
                t.Open();
                char b = 1;
                if (write(listo_[1], &b, 1) == 1 && read(suelta_[0], &b, 1) == 1) code = 0;
            } catch (...) {
            }
            _exit(code);
        }
        char b;
        sostiene_ = pid_ > 0 && read(listo_[0], &b, 1) == 1;
    }
    ~OtraEstacion() { Suelta(); }
    OtraEstacion(const OtraEstacion&) = delete;
    OtraEstacion& operator=(const OtraEstacion&) = delete;

    // The child held the table.
    bool Sostiene() const { return sostiene_; }

    // Lets go of the table; true when the child held it to the end without an error.
    bool Suelta() {
        if (pid_ <= 0) return false;
        char b = 1;
        int status = 0;
        const bool escrito = write(suelta_[1], &b, 1) == 1;
        waitpid(pid_, &status, 0);
        for (int fd : {listo_[0], listo_[1], suelta_[0], suelta_[1]}) close(fd);
        pid_ = 0;
        return escrito && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    int listo_[2] = {-1, -1}, suelta_[2] = {-1, -1};
    pid_t pid_ = 0;
    bool sostiene_ = false;
};
