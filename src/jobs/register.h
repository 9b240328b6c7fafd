#pragma once
// The functions of the job browses and the job master that menus and other subsystems
// reach by name.

namespace veq {

void registerJobsActions();

}  // namespace veq
