// The open-source notices of the app.
DocumentSheet {
    objectName: "acknowledgmentsSheet"
}
