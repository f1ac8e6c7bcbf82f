// Translation sources arrive with their files.
