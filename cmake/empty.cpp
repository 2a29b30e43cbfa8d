// Placeholder translation unit for a subsystem library that has no files of this kind yet.
