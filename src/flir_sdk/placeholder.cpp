// Access layer sources arrive with their files.
