#pragma once

#include <utility>
#include <vector>

// Runs the registered benchmarks and then prints, for each pair (ours, baseline),
// the line "ratio <ours>/<baseline>: N.NN" (time per iteration of ours divided by
// the baseline's).
int runWithRatios(int argc, char **argv,
                  const std::vector<std::pair<const char *, const char *>> &pairs);
