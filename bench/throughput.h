// The typing speed a run measured, and the median of several runs.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

struct Throughput {
  double characters_per_second = 0;
  bool every_byte = false;
};

// The median run's speed; every byte arrived only when it did in every run.
inline Throughput Median(std::vector<Throughput> runs) {
  std::sort(runs.begin(), runs.end(), [](const Throughput& a, const Throughput& b) {
    return a.characters_per_second < b.characters_per_second;
  });
  Throughput median = runs[runs.size() / 2];
  median.every_byte =
      std::all_of(runs.begin(), runs.end(), [](const Throughput& run) { return run.every_byte; });
  return median;
}

// Each road's speed is held to an aim: the journal roads (QM16DLL) and QM32DLL's keybd_event
// bursts, 5,000 characters typed into xterm, with and without a window manager.
inline constexpr double kJournalRoadAim = 15000;
inline constexpr double kQM32RoadAim = 30000;

// "aim 15000 chars/s: met", or "... NOT MET", to print beside a figure.
inline std::string BesideAim(const Throughput& figures, double aim) {
  char text[64];
  std::snprintf(text, sizeof text, "aim %.0f chars/s: %s", aim,
                figures.characters_per_second >= aim ? "met" : "NOT MET");
  return text;
}
