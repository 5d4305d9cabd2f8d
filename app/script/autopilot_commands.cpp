// drive-to-finish: the autopilot drives the player's vehicle to the finish
// line of the running level through the physics, as a player would.

#include "app/runtime/autopilot_drive.h"
#include "app/script/script_commands.h"

namespace busway {

void RegisterAutopilotCommands() {
  ScriptCommands::Register({"drive-to-finish", "drive-to-finish", 0, 0, nullptr,
                            [](ScriptContext& ctx, const ScriptLine&) {
                              AutopilotDrive drive = DriveToFinish([&ctx] { ctx.Frames(1); });
                              if (drive.finished) return CommandOutcome::Pass();
                              return CommandOutcome::Fail(drive.expected, drive.got);
                            }});
}

}  // namespace busway
