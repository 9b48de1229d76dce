// A second process of the sharing tests (worker/dbf_worker.cc, which lists its commands) with a
// pipe to its stdin and one from its stdout: it prints "ready" once it holds what it was told to,
// and lets go when its stdin closes (wait()).
#pragma once

#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace dbftest {

class Worker {
  public:
    explicit Worker(std::vector<std::string> args)
    {
        args.insert(args.begin(), DBF_WORKER_PATH);
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addclose(&fa, in[1]);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("spawn");
        posix_spawn_file_actions_destroy(&fa);
        close(in[0]);
        close(out[1]);
        toChild_ = in[1];
        fromChild_ = out[0];
    }
    ~Worker()
    {
        if (pid_ > 0)
            wait();
    }
    std::string readLine()
    {
        std::string line;
        char c;
        while (read(fromChild_, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }
    void send(const std::string &line)
    {
        const std::string l = line + "\n";
        if (write(toChild_, l.data(), l.size()) != ssize_t(l.size()))
            throw std::runtime_error("write to the worker");
    }
    int wait()
    {
        if (toChild_ >= 0)
            close(toChild_);
        toChild_ = -1;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        close(fromChild_);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = -1;
    int toChild_ = -1, fromChild_ = -1;
};

// What a worker told to hold something answers: 0 when it held it (and let go again), 2 when it
// was refused.
inline int workerHolds(std::vector<std::string> args)
{
    Worker w(std::move(args));
    const bool ready = w.readLine() == "ready";
    const int code = w.wait();
    return ready ? code : (code == 0 ? -1 : code);
}

} // namespace dbftest
