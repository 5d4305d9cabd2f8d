#include "engine/vehicle/drive_rest.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace busway {

namespace {

// Bit for bit, not by value: 0 and -0 step differently, and a NaN is its own.
bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

// Structs made only of 4-byte fields (no padding to hold stray bytes), compared whole.
template <class T>
bool SameWords(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T> && alignof(T) == 4 && sizeof(T) % 4 == 0);
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Every field by the structs' own comparison (a field added later is
// compared too), and the floats again bit for bit.
bool Same(const DriveState& a, const DriveState& b) {
  return Same(a.u, b.u) && Same(a.v, b.v) && Same(a.r, b.r) && Same(a.steerAngle, b.steerAngle) && a == b;
}

bool Same(const DriveConditions& a, const DriveConditions& b) {
  return Same(a.mass, b.mass) && Same(a.grip, b.grip) && a == b;
}

}  // namespace

bool DriveRest::Repeats(const DriveTuning& tuning, const DriveConditions& conditions, const DriveInputs& in,
                        const DriveAids& aids, float dt, const Gearbox& gearbox, const DriveState& state) const {
  // The motion first: a vehicle on the move differs from the one remembered
  // there, and the check ends at its first field.
  return remembered_ && Same(state, stateIn_) && SameWords(in, inputs_) && SameWords(gearbox, gearboxIn_) && Same(dt, dt_) &&
         Same(conditions, conditions_) && aids == aids_ && SameWords(tuning, tuning_);
}

void DriveRest::DriveStanding(const DriveTuning& tuning, const DriveConditions& conditions, const DriveInputs& in,
                              const DriveAids& aids, float dt, Gearbox& gearbox, DriveState& state) {
  if (Repeats(tuning, conditions, in, aids, dt, gearbox, state)) {
    gearbox = gearboxOut_;
    state = stateOut_;
    ++skipped_;
    return;
  }
  const Gearbox gearboxBefore = gearbox;
  const DriveState stateBefore = state;
  DriveModel::Drive(tuning, conditions, in, aids, dt, gearbox, state);
  remembered_ = state.u == 0.0f && state.v == 0.0f && state.r == 0.0f;
  if (remembered_) {
    tuning_ = tuning;
    conditions_ = conditions;
    inputs_ = in;
    aids_ = aids;
    dt_ = dt;
    gearboxIn_ = gearboxBefore;
    stateIn_ = stateBefore;
    gearboxOut_ = gearbox;
    stateOut_ = state;
  }
}

}  // namespace busway
