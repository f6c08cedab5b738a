#pragma once
// Small builders of fake mixers for the mixer access and panel tests.

#include <cstdint>
#include <string>
#include <vector>

#include "fakes/fake_platform.h"

namespace profiler::mixer_fixture {

using Fake = fakes::FakeMultimedia;

// One value per channel; the bounds are stored as given and the values aren't checked against
// them.
inline Fake::Control volume(std::vector<std::int32_t> values, std::int32_t minimum = 0,
                            std::int32_t maximum = 65535) {
  return {{0, control_type::kVolume, 0, minimum, maximum}, std::move(values)};
}

// A single value serves the whole line, however many channels it has.
inline Fake::Control mute(bool muted) {
  return {{0, control_type::kMute, 0, 0, 1}, {muted ? 1 : 0}};
}

/// A selector with one item per value.
inline Fake::Control selector(std::vector<std::int32_t> items,
                              std::uint32_t type = control_type::kMux) {
  return {{0, type, static_cast<std::uint32_t>(items.size()), 0, 1}, std::move(items)};
}

/// A control that answers success and writes nothing, as Wine's software-side wave-line ones do.
inline Fake::Control unwritten(Fake::Control control) {
  control.unwritten = true;
  return control;
}

inline Fake::Line line(std::string name, std::uint32_t type, std::uint32_t channels,
                       std::vector<Fake::Control> controls = {}) {
  Fake::Line l;
  l.line.name = std::move(name);
  l.line.componentType = type;
  l.line.channels = channels;
  l.controls = std::move(controls);
  return l;
}

inline Fake::Destination destination(Fake::Line line, int sources) {
  Fake::Destination d{std::move(line), {}};
  for (int s = 0; s < sources; ++s) {
    // The parameter named line hides the function here, hence the qualified call. Each source
    // reads as 100 percent and unmuted.
    d.sources.push_back(mixer_fixture::line("Source " + std::to_string(s), 0x1008, 2,
                                            {volume({65535, 0}), mute(false)}));
  }
  return d;
}

/// Wine's mixer: a master destination whose values are the endpoint's, over one wave source whose
/// volume and mute the driver never writes.
inline Fake::Destination wineMaster() {
  Fake::Destination master{line("Master Volume", 4, 2, {volume({65535, 65535}), mute(false)}), {}};
  master.sources = {
      line("Master Volume", 0x1008, 1, {unwritten(volume({12345})), unwritten(mute(true))})};
  return master;
}

}  // namespace profiler::mixer_fixture
