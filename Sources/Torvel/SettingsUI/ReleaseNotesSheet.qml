// The release notes of the running build.
DocumentSheet {
    objectName: "releaseNotesSheet"
}
