// FFF metadata reader sources arrive with their files.
