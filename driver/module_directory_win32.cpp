/*
 * Plans the module directory, moves the working directory to the base directory when there is one,
 * and, only while tracing, explains each step. TraceMove is called straight after
 * SetCurrentDirectoryA, so GetLastError still holds that call's failure.
 */
#include "common/trace.h"
#include "common/win32.h"
#include "driver/module_directory.h"

namespace {

// Where the module runs, for a drive-letter argument.
void TraceClimb(ByteView argument, const ModuleDirectoryPlan& plan, const ByteString& directory) {
  // File names are appended to the module directory directly, so "C:\g" gives "C:\gdescript.txt".
  if (!argument.ends_with('\\')) {
    Trace({"the module directory does not end with a backslash, so file names follow it directly, as in ",
           directory, "descript.txt"});
  }
  if (plan.baseDirectory) {
    Trace({"base directory: ", Printable(*plan.baseDirectory), " (the argument cut five times at a backslash)"});
  } else if (argument.size() >= kPathBufferSize) {
    Trace({"no base directory: the argument has ", Decimal(argument.size()),
           " bytes, too long to climb; the working directory stays"});
  } else {
    Trace({"no base directory: fewer than five backslashes to cut at; the working directory stays"});
  }
}

void TracePlan(ByteView argument, const ModuleDirectoryPlan& plan) {
  const ByteString directory = Printable(plan.moduleDirectory);
  const bool driveLetter = IsDriveLetterPath(argument);
  Trace({"module directory: ", directory,
         driveLetter ? " (a drive-letter path, used as it stands)"
                     : " (no drive letter: start directory + \\ + argument + \\)"});
  if (driveLetter) TraceClimb(argument, plan, directory);
  // Only reported; a missing module directory does not stop the run here.
  if (GetFileAttributesA(plan.moduleDirectory.c_str()) == INVALID_FILE_ATTRIBUTES) {
    Trace({"the module directory cannot be found: ", SystemError(GetLastError())});
  }
}

void TraceMove(BOOL moved) {
  if (moved) {
    Trace({"working directory changed to the base directory"});
  } else {
    Trace({"cannot change the working directory to the base directory: ", SystemError(GetLastError()),
           "; the module runs in the start directory"});
  }
}

}  // namespace

// May change the process's working directory as a side effect; the caller restores it afterwards.
ByteString ResolveModuleDirectory(ByteView argument, ByteView startDirectory) {
  ModuleDirectoryPlan plan = PlanModuleDirectory(argument, startDirectory, AnsiCodePageLeadBytes());
  if (Tracing()) TracePlan(argument, plan);
  if (plan.baseDirectory) {
    // A failed move is only traced, and the module directory is still returned.
    const BOOL moved = SetCurrentDirectoryA(plan.baseDirectory->c_str());
    if (Tracing()) TraceMove(moved);
  }
  return std::move(plan.moduleDirectory);
}
