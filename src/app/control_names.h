#pragma once
// The names of the window's controls that the code looks up: the layout makes each control by
// its name here and the code finds it by the same constant, so a misspelt name cannot build.
// (The System Info value labels are named by their rows, sysinfo/system_info_rows.h.)

namespace profiler::control {

// Report Trouble tab.
inline constexpr const char* kName = "txtName";
inline constexpr const char* kProblem = "txtProblem";
inline constexpr const char* kTriggers = "txtTriggers";
inline constexpr const char* kCreate = "cmdCreate";
inline constexpr const char* kPrivate = "chkPrivate";
inline constexpr const char* kProblemFile = "LBLProblemFile";
inline constexpr const char* kEmail = "cmdEmail";
inline constexpr const char* kOpenFolder = "cmdOpenFolder";
inline constexpr const char* kFindingsCount = "lblFindings";
inline constexpr const char* kFindingsList = "txtFindings";
inline constexpr const char* kRunStatus = "lblRunStatus";
inline constexpr const char* kTestSound = "cmdTestSound";
inline constexpr const char* kFixSound = "cmdFix";

// The panels.
inline constexpr const char* kComputerProfileList = "List1";
inline constexpr const char* kDrivesView = "lvwHD";
inline constexpr const char* kProcessesView = "LvW";
inline constexpr const char* kProcessCount = "Processeslbl";
inline constexpr const char* kBiosView = "ListView1";
inline constexpr const char* kDeviceKinds = "cboDevMode";
inline constexpr const char* kDevices = "cboDev";
inline constexpr const char* kMixerList = "ListM";
inline constexpr const char* kRelease1Settings = "ListSP1";
inline constexpr const char* kReleaseIISettings = "ListSP2";

}  // namespace profiler::control
