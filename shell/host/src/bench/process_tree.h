// A benchmarked program as the kernel sees it: the process and everything it started.
#pragma once

#include <sys/types.h>

#include <map>
#include <vector>

namespace kelbo::bench {

// Found through the parent links in /proc.
std::vector<pid_t> processTree(pid_t root);

// Sum over the tree of one "<field>: <n> kB" line of a /proc/<pid>/ file, in MiB.
double sumMiB(const std::vector<pid_t>& tree, const char* file, const char* field);

// Processor time used so far (user and system), in seconds, per process of the tree.
std::map<pid_t, double> processorSeconds(const std::vector<pid_t>& tree);

// Ends the whole tree at once.
void killTree(pid_t root);

}  // namespace kelbo::bench
