#pragma once
// CPU time of a process from the scheduler's own accounts: every thread's
// /proc/<pid>/task/<tid>/schedstat holds its run time in nanoseconds and the
// number of times it ran. The tick-sampled utime/stime of /proc/<pid>/stat
// miss or overcount the short wakes of an idle program (a JACK process
// thread runs ~100 us a period), so these figures are the ones to compare.
// Threads that end between two readings drop out of the sum.

#include <dirent.h>
#include <sys/types.h>

#include <fstream>
#include <map>
#include <string>

namespace thread_cpu {

struct ThreadTimes {
    std::string name;
    unsigned long long runNs = 0;
    unsigned long long wakes = 0;  // times the thread was put on a core
};

// By thread id; empty when the process is gone.
inline std::map<pid_t, ThreadTimes> Read(pid_t pid) {
    std::map<pid_t, ThreadTimes> threads;
    const std::string folder = "/proc/" + std::to_string(pid) + "/task";
    DIR* tasks = ::opendir(folder.c_str());
    if (tasks == nullptr) return threads;
    while (dirent* entry = ::readdir(tasks)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        const std::string task = folder + "/" + entry->d_name;
        std::ifstream stats(task + "/schedstat");
        ThreadTimes times;
        unsigned long long waitNs = 0;
        if (!(stats >> times.runNs >> waitNs >> times.wakes)) continue;
        std::ifstream comm(task + "/comm");
        std::getline(comm, times.name);
        threads[static_cast<pid_t>(std::stoi(entry->d_name))] = times;
    }
    ::closedir(tasks);
    return threads;
}

inline unsigned long long TotalNs(const std::map<pid_t, ThreadTimes>& threads) {
    unsigned long long total = 0;
    for (const auto& thread : threads) total += thread.second.runNs;
    return total;
}

// What each thread alive at both readings did between them.
inline std::map<pid_t, ThreadTimes> Between(const std::map<pid_t, ThreadTimes>& before,
                                            const std::map<pid_t, ThreadTimes>& after) {
    std::map<pid_t, ThreadTimes> spent;
    for (const auto& [tid, later] : after) {
        const auto earlier = before.find(tid);
        ThreadTimes times = later;
        if (earlier != before.end()) {
            times.runNs -= earlier->second.runNs;
            times.wakes -= earlier->second.wakes;
        }
        spent[tid] = times;
    }
    return spent;
}

}  // namespace thread_cpu
