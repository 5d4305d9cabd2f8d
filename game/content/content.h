#pragma once
// The game's content: road pieces, levels and garage vehicles read from data/
// and built into engine templates, and the autopilot that drives a level.
//
//   LevelData, PieceData, HurdleData   a level as its file describes it
//   VehicleData                        a garage vehicle
//   Route                              the centre line of a level's pieces
//   LoadPatches/LoadLevel/LoadVehicles/LoadContent
//                                      reading data/, errors naming file and member
//   BuildLevelTemplate                 a level template (LevelRoute on its root)
//   BuildVehicleTemplate               a vehicle template (tag "Player")
//   PlaceOnSpawn                       the vehicle on a level's spawn point
//   Autopilot                          drives a vehicle to the finish through
//                                      its controller's inputs
//   DriveLevel, MeasureSlack           a level driven in a bare world, and
//                                      the room the autopilot has to spare

#include "game/content/autopilot.h"
#include "game/content/content_loader.h"
#include "game/content/drive_watch.h"
#include "game/content/level_builder.h"
#include "game/content/level_data.h"
#include "game/content/level_drive.h"
#include "game/content/level_figures.h"
#include "game/content/level_route.h"
#include "game/content/route.h"
#include "game/content/vehicle_builder.h"
#include "game/content/vehicle_data.h"
