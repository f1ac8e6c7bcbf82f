// The process's file-creation mask, read without changing it. umask(2) can
// only be learned by setting it, and setting it on one thread while another
// creates a file gives that file the wrong mode: parallel jobs once left it at
// 0 for the rest of a run. Nothing in the project calls umask() any more.
#pragma once

#include <sys/types.h>

namespace quarn {

// The mask as the kernel reports it (/proc/self/status); where that cannot be
// read, 077, so a new file is never more open than the user asked for.
mode_t process_creation_mask();

// Modes for new files and folders: 0666 / 0777 less the mask.
mode_t new_file_mode();
mode_t new_folder_mode();

}  // namespace quarn
