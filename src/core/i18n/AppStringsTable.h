/*
 * Holds the string table as X-macro lists that expand to nothing until a consumer passes its own
 * row macro. AppStrings.h turns each row into a QString member of the group's record, SetEN turns
 * it into an assignment of the English text, and the row tables turn it into section, key, member
 * and English pointers. WL_STRING_GROUPS at the end binds each keyed list and built-in list to a
 * TAppStrings member, a record type and a section. Within a list, row order is both member order
 * and the order of keys in a written file.
 */
#pragma once

// Every user-visible text of the program, written once.
//
// Each group list takes a macro X(member, key, english): the member of the group's
// record, its key in the language file and its built-in English text. Texts are kept
// as the language files store them: the two characters backslash and n stand for a
// line break, backslash and t for a tab, and "%s" for an argument (see FormatMsg).
//
// The *_BUILTIN lists take B(member, english): members that keep their built-in text
// and are never read from a language file.

#define WL_STRINGS_MAIN(X) \
    X(Yes, "Yes", "Yes") \
    X(No, "No", "No") \
    X(Auto, "Auto", "Auto") \
    X(AverageShort, "AverageShort", "AVG") \
    X(actShowCmdLine, "actShowCmdLine", "FFmpeg command-line parameters...") \
    X(cbProfile_TheLastSessionSettings, "cbProfile_TheLastSessionSettings", "The last session settings") \
    X(cbProfile_DefaultSettings, "cbProfile_DefaultSettings", "Encoder default settings") \
    X(cpProfile, "cpProfile", "Profile") \
    X(mnuView, "mnuView", "View") \
    X(dlgSaveProfile_Filter, "dlgSaveProfile_Filter", "Ini files (*.INI)") \
    X(dlgOpenProfile_Filter, "dlgOpenProfile_Filter", "Ini files (*.INI)") \
    X(dlgSaveFileList_Filter, "dlgSaveFileList_Filter", "List files (*.LST)") \
    X(dlgOpenFileList_Filter, "dlgOpenFileList_Filter", "List files (*.LST)") \
    X(dlgSaveBAT_Filter, "dlgSaveBAT_Filter", "Batch files (*.BAT)") \
    X(dlgOpen_Filter1, "dlgOpen_Filter1", "Media files") \
    X(Custom, "Custom", "Custom") \
    X(mnuFile, "mnuFile", "File") \
    X(mnuFileList, "mnuFileList", "File list") \
    X(mnuEncoder, "mnuEncoder", "Encoder") \
    X(mnuHelp, "mnuHelp", "Help") \
    X(colNo, "colNo", "No") \
    X(colIcon, "colIcon", "Icon") \
    X(colFullFileName, "colFullFileName", "Full file name") \
    X(colFile, "colFile", "File") \
    X(colDirectory, "colDirectory", "Directory") \
    X(colSize, "colSize", "Size") \
    X(colStatus, "colStatus", "Status") \
    X(colDuration, "colDuration", "Duration") \
    X(colVideo, "colVideo", "Video") \
    X(colAudio, "colAudio", "Audio") \
    X(colAudioCodec, "colAudioCodec", "Audio codec") \
    X(colAudioCodecID, "colAudioCodecID", "Audio codec ID") \
    X(colAudioProfile, "colAudioProfile", "Audio profile") \
    X(colAudioBitrate, "colAudioBitrate", "Audio bitrate") \
    X(colAudioChannels, "colAudioChannels", "Channels") \
    X(colAudioSampling, "colAudioSampling", "Sampling") \
    X(colAudioStreamSize, "colAudioStreamSize", "Audio stream size") \
    X(colMenu, "colMenu", "Menu") \
    X(colChapterCount, "colChapterCount", "Chapters") \
    X(colChapterTitle, "colChapterTitle", "Chapter title") \
    X(colChapterStart, "colChapterStart", "Chapter start") \
    X(colChapterEnd, "colChapterEnd", "Chapter end") \
    X(colChapterNo, "colChapterNo", "Chapter No") \
    X(actConvert, "actConvert", "Convert") \
    X(actExit, "actExit", "Exit") \
    X(actLoadProfile, "actLoadProfile", "Load encoder settings...") \
    X(actSaveProfile, "actSaveProfile", "Save encoder settings...") \
    X(actAddFiles, "actAddFiles", "Add files...") \
    X(actAddFolder, "actAddFolder", "Add folder...") \
    X(actRemoveChecked, "actRemoveChecked", "Remove checked files from list") \
    X(actMinimizeToTray, "actMinimizeToTray", "Minimize to system tray") \
    X(actShowMainWindow, "actShowMainWindow", "Show main window") \
    X(actLoadFileList, "actLoadFileList", "Load file list...") \
    X(actSaveFileList, "actSaveFileList", "Save file list...") \
    X(actCheckAll, "actCheckAll", "Check all") \
    X(actUncheckAll, "actUncheckAll", "Uncheck all files") \
    X(actInvertSelection, "actInvertSelection", "Invert selection") \
    X(actCheckSelected, "actCheckSelected", "Check selected files") \
    X(actUncheckSelected, "actUncheckSelected", "Uncheck selected files") \
    X(actClearFileList, "actClearFileList", "Clear file list") \
    X(actGoToHomePage, "actGoToHomePage", "Home page") \
    X(actAbout, "actAbout", "About...") \
    X(actShowOptions, "actShowOptions", "Options...") \
    X(actBrowseOutDir, "actBrowseOutDir", "Browse...") \
    X(actExploreOutDir, "actExploreOutDir", "Explore...") \
    X(actSaveBAT, "actSaveBAT", "Save batch script...") \
    X(actShowHideFormErrors, "actShowHideFormErrors", "Show / hide error log") \
    X(actShowHideFileInfo, "actShowHideFileInfo", "Show / hide file information") \
    X(actShowProgressWindow, "actShowProgressWindow", "Show progress window") \
    X(lblIfOutputExists, "lblIfOutputExists", "If output file exists:") \
    X(lblAfterConversion, "lblAfterConversion", "After conversion:") \
    X(OutputDir, "OutputDir", "Output directory") \
    X(OutDirMode_TheSame, "OutDirMode_TheSame", "The same as input file") \
    X(OutDirMode_Desktop, "OutDirMode_Desktop", "System folder: Desktop") \
    X(OutDirMode_MyMusic, "OutDirMode_MyMusic", "System folder: My Music") \
    X(OutDirMode_MyDocuments, "OutDirMode_MyDocuments", "System folder: My Documents") \
    X(OutDirMode_Custom, "OutDirMode_Custom", "Custom") \
    X(cbAfterConversion_DoNothing, "cbAfterConversion_DoNothing", "Do nothing") \
    X(cbAfterConversion_CloseApplication, "cbAfterConversion_CloseApplication", "Close application") \
    X(cbAfterConversion_CloseWindows, "cbAfterConversion_CloseWindows", "Close Windows") \
    X(cbOutputExists_Rename, "cbOutputExists_Rename", "Rename file") \
    X(cbOutputExists_Overwrite, "cbOutputExists_Overwrite", "Overwrite it") \
    X(cbOutputExists_Skip, "cbOutputExists_Skip", "Skip file") \
    X(cpOutput, "cpOutput", "Output") \
    X(cpVideo, "cpVideo", "Video") \
    X(cpAudio, "cpAudio", "Audio") \
    X(cpAdditional, "cpAdditional", "Additional settings") \
    X(lblOutputFormat, "lblOutputFormat", "Output format:") \
    X(lblAudioBitrate, "lblAudioBitrate", "Bitrate:") \
    X(lblAudioSampling, "lblAudioSampling", "Sampling freq.:") \
    X(lblAudioChannels, "lblAudioChannels", "Channels:") \
    X(btnAdd, "btnAdd", "Add files") \
    X(btnAddFolder, "btnAddFolder", "Add folder") \
    X(btnRemove, "btnRemove", "Remove") \
    X(btnConvert, "btnConvert", "Convert") \
    X(btnOptions, "btnOptions", "Options...") \
    X(btnHomePage, "btnHomePage", "Home page") \
    X(btnFileInfo, "btnFileInfo", "File Info") \
    X(lblAudioVolume, "lblAudioVolume", "Volume:") \
    X(gbFFmpegParams, "gbFFmpegParams", "FFmpeg parameters") \
    X(actExploreDirectory, "actExploreDirectory", "Open directory \"%s\"") \
    X(Error, "Error", "Error") \
    X(Errors, "Errors", "Errors") \
    X(Abort, "Abort", "Abort") \
    X(Aborted, "Aborted", "Aborted") \
    X(Close, "Close", "Close") \
    X(CantCreateDirectory, "CantCreateDirectory", "Couldn't create directory \"%s\" !") \
    X(Converting, "Converting", "Converting") \
    X(Done, "Done", "Done") \
    X(OK_Renamed, "OK_Renamed", "OK - Renamed") \
    X(Skipped, "Skipped", "Skipped") \
    X(OK_Overwritten, "OK_Overwritten", "OK - Overwritten") \
    X(PleaseWait, "PleaseWait", "Please wait...") \
    X(Ready, "Ready", "Ready") \
    X(AudioBitrateMustBeInteger, "AudioBitrateMustBeInteger", "Audio bitrate: %s\\nBitrate must be an integer value!") \
    X(AudioSamplingMustBeInteger, "AudioSamplingMustBeInteger", "Audio sampling frequency: %s\\nFrequency must be an integer value!") \
    X(CommandLineInfo, "CommandLineInfo", "FFmpeg command-line parameters") \
    X(FFmpegNotExists, "FFmpegNotExists", "The FFmpeg encoder could not be found!\\n\\nPlease extract all files from the %s archive.\\n\\nThe latest version of %s can be downloaded from the program's home page.") \
    X(gbAudioTrackNo, "gbAudioTrackNo", "Audio track") \
    X(AudioLanguageUndefined, "AudioLanguageUndefined", "(undefined)") \
    X(AudioLanguage, "AudioLanguage", "Language:") \
    X(AudioChannels, "AudioChannels", "Channels:") \
    X(FirstAudioTrack, "FirstAudioTrack", "(first audio track)") \
    X(Play, "Play", "Play") \
    X(StartFrom_Percent, "StartFrom_Percent", "Start from %s") \
    X(gbTimeRange, "gbTimeRange", "Time range") \
    X(chTimeStart, "chTimeStart", "Start time offset:") \
    X(chTimeEnd, "chTimeEnd", "End time offset:") \
    X(lblTimeH, "lblTimeH", "Hours:") \
    X(lblTimeM, "lblTimeM", "Min.:") \
    X(lblTimeS, "lblTimeS", "Sec.:") \
    X(lblTimeMs, "lblTimeMs", "Millisec.:") \
    X(ExtractAudioStream, "ExtractAudioStream", "Try extract original audio stream") \
    X(actStayOnTop, "actStayOnTop", "Stay on top") \
    X(btnStayOnTop, "btnStayOnTop", "Stay on top") \
    X(actPanelsExpand, "actPanelsExpand", "Expand") \
    X(actPanelsCollapse, "actPanelsCollapse", "Collapse") \
    X(actShowSettingsPanel, "actShowSettingsPanel", "Show settings panel") \
    X(actHideSettingsPanel, "actHideSettingsPanel", "Hide settings panel") \
    X(cbOutputFilePrefix, "cbOutputFilePrefix", "File name prefix:") \
    X(cbOutputFileSuffix, "cbOutputFileSuffix", "File name suffix:") \
    X(EditOutputDirList, "EditOutputDirList", "Edit the list of output directories...") \
    X(actToolsInfo, "actToolsInfo", "Tools info...") \
    X(mnuColumns, "mnuColumns", "Columns") \
    X(actCheckUpdate, "actCheckUpdate", "Check for updates...") \
    X(chKeepDates, "chKeepFileDates", "Keep the dates of the original file") \
    X(KeepDates, "KeepFileDates", "Give the output file the dates of the input file") \
    X(lblBitrateMode, "lblBitrateMode", "Bitrate mode:") \
    X(lblLamePreset, "lblLamePreset", "LAME preset:") \
    X(actSetDefault_AllEncoders, "actSetDefault_AllEncoders", "Set default parameters for all audio encoders") \
    X(actSetDefault_MP3, "actSetDefault_MP3", "Set the default parameters of the MP3 encoder") \
    X(actSetDefault_Vorbis, "actSetDefault_Vorbis", "Set the default parameters of the Vorbis encoder") \
    X(actSetDefault_AAC, "actSetDefault_AAC", "Set the default parameters of the AAC encoder") \
    X(actSetDefault_Opus, "actSetDefault_Opus", "Set the default parameters of the Opus encoder") \
    X(actSetDefault_FLAC, "actSetDefault_FLAC", "Set the default parameters of the FLAC encoder") \
    X(actSetDefault_ALAC, "actSetDefault_ALAC", "Set the default parameters of the ALAC encoder") \
    X(actSetDefault_WavPack, "actSetDefault_WavPack", "Set the default parameters of the WavPack encoder") \
    X(btnSetDefaultEncoderSettings, "actSetDefaultEncoderSettings", "Default") \
    X(lblStereoMode, "lblStereoMode", "Stereo mode:") \
    X(chLowpassFilter, "chLowpassFilter", "Lowpass filter") \
    X(lblLowpassFilter, "lblLowpassFilter", "Lowpass filter:") \
    X(lblSampleFormat, "lblSampleFormat", "Sample format:") \
    X(lblCompressionLevel, "lblCompressionLevel", "Compression level:") \
    X(lblMp3AlgoQuality, "lblMp3AlgoQuality", "Encoding algorithm quality:") \
    X(lblMp3BitReservoir, "lblMp3BitReservoir", "Bit reservoir:") \
    X(lblVbrPreset, "lblVbrPreset", "VBR preset:") \
    X(lblMinBitrate, "lblMinBitrate", "Min. bitrate:") \
    X(lblMaxBitrate, "lblMaxBitrate", "Max. bitrate:") \
    X(lblOutputFileExt, "lblOutputFileExt", "Output file extension:") \
    X(lblVbrMode, "lblVbrMode", "VBR mode:") \
    X(lblAudioProfile, "lblAudioProfile", "Audio profile:") \
    X(lblEncodingAlgoComplexity, "lblEncodingAlgoComplexity", "Encoding algorithm complexity:") \
    X(lblFrameDuration, "lblFrameDuration", "Frame duration:") \
    X(lblTune, "lblTune", "Tune:") \
    X(chExpectedPacketLoss, "chExpectedPacketLoss", "Expected packet loss") \
    X(lblBitDepth, "lblBitDepth", "Bit depth:") \
    X(chChannelMode, "chChannelMode", "Channel mode") \
    X(lblFlactExactRice, "lblFlactExactRice", "Calculate Rice parameters exactly:") \
    X(lblFlacMultiDim, "lblFlacMultiDim", "Multi-dimensional quantization:") \
    X(pnFlacLpc, "pnFlacLpc", "LPC - Linear predictive coding") \
    X(lblFlacLpcPrecision, "lblFlacLpcPrecision", "Precision:") \
    X(lblFlacLpcType, "lblFlacLpcType", "Type:") \
    X(chFlacLpcPasses, "chFlacLpcPasses", "Passes:") \
    X(pnFlacPredictionOrder, "pnFlacPredictionOrder", "Prediction order") \
    X(lblFlacPredictionOrderMethod, "lblFlacPredictionOrderMethod", "Prediction order method:") \
    X(chFlacPredictionOrder, "chFlacPredictionOrder", "Prediction order") \
    X(lblFlacPredictionOrderMin, "lblFlacPredictionOrderMin", "Min:") \
    X(lblFlacPredictionOrderMax, "lblFlacPredictionOrderMax", "Max:") \
    X(pnFlacPartitionOrder, "pnFlacPartitionOrder", "Partition order") \
    X(chFlacPartitionOrder, "chFlacPartitionOrder", "Enabled") \
    X(lblFlacPartitionOrderMin, "lblFlacPartitionOrderMin", "Min:") \
    X(lblFlacPartitionOrderMax, "lblFlacPartitionOrderMax", "Max:") \
    X(chWavpackBlockSize, "chWavpackBlockSize", "Block size in samples:") \
    X(lblAudioNoSpecificOptions, "lblAudioNoSpecificOptions", "There are no specific settings\\nfor the selected format") \
    X(InvalidMinMax, "InvalidMinMax", "Max must be greater than or equal to Min") \
    X(pnEncoderMP3, "pnEncoderMP3", "MP3 encoder settings") \
    X(pnEncoderVorbis, "pnEncoderVorbis", "Vorbis encoder settings") \
    X(pnEncoderAAC, "pnEncoderAAC", "AAC encoder settings") \
    X(pnEncoderOpus, "pnEncoderOpus", "Opus encoder settings") \
    X(pnEncoderFLAC, "pnEncoderFLAC", "FLAC encoder settings") \
    X(pnEncoderALAC, "pnEncoderALAC", "ALAC encoder settings") \
    X(pnEncoderWavPack, "pnEncoderWavPack", "WavPack encoder settings") \
    X(pnEncoderExtract, "pnEncoderExtract", "Audio stream extraction") \
    X(cbParamOrder, "cbParamOrder", "Parameter order:") \
    X(lblParamOrder_App, "lblParamOrder_App", "A - application parameters") \
    X(lblParamOrder_CL1, "lblParamOrder_CL1", "CL1 - user parameters 1") \
    X(lblParamOrder_CL2, "lblParamOrder_CL2", "CL2 - user parameters 2") \
    X(actRenumberFiles, "actRenumberFiles", "Renumber files ascending") \
    X(DeleteUnfinished, "DeleteUnfinished", "The conversion has been aborted.\\n\\nDo you want to delete a partially converted file:\\n\\n%s") \
    X(CannotDeleteFile, "CannotDeleteFile", "Cannot delete file:\\n\\n%s") \
    X(actSetDefault_WAV, "actSetDefault_WAV", "Set the default parameters of the WAV encoder") \
    X(pnEncoderWAV, "pnEncoderWAV", "WAV encoder settings") \
    X(lblWavEncoder, "lblWavEncoder", "WAV audio encoder:") \
    X(actShowSelectedFileProperties, "actShowSelectedFileProperties", "Show the file's properties...") \
    X(AacEncoder, "AacEncoder", "AAC encoder:") \
    X(cbAacFFmpegEncodingMethod, "cbAacFFmpegEncodingMethod", "Encoding method:") \
    X(chAacFFmpegQuality, "chAacFFmpegQuality", "Quality-based encoding") \
    X(cbAacFFmpegProfile, "cbAacFFmpegProfile", "Audio profile:") \
    X(lblAacVbrInfo, "lblAacVbrInfo", "Currently only the <b>AAC-LC</b> profile supports VBR encoding") \
    X(lblAudioResampler, "lblAudioResampler", "Audio resampler:")

// Built-in rows give the record a member and an English default from SetEN, and a row with a null
// key in builtinOnlyEntries. LoadFromIni and toIni walk keyedEntries only, so a language file can
// neither change nor receive these texts. UAuto stands beside the keyed Auto of the same group,
// and it keeps its built-in text whatever language is loaded. A member name must not appear in
// both the keyed and the built-in list of one group, since both lists declare it in the same
// record.
#define WL_BUILTIN_MAIN(B) \
    B(UAuto, "AUTO") \
    B(btnFacebook, "Facebook")

// Each group is its own record and its own section, so a member or key may repeat across groups:
// Caption and actClose appear here and in several groups below, and the file keeps them apart by
// section. Within one group a member name must be unique, since it becomes a struct member, and
// two rows sharing one key would read the same text. The key need not match the member: in MAIN,
// chKeepDates is read from chKeepFileDates, KeepDates from KeepFileDates and
// btnSetDefaultEncoderSettings from actSetDefaultEncoderSettings.
#define WL_STRINGS_ERRORS(X) \
    X(Caption, "Caption", "Errors") \
    X(actClose, "actClose", "Close") \
    X(actSaveLog, "actSaveLog", "Save log...") \
    X(actClearLog, "actClearLog", "Clear log") \
    X(dlgSaveLogFilter, "dlgSaveLogFilter", "Log file")

// Several texts here hold a "%s", such as Report_Info. FormatMsg places arguments by position and
// not by number, so a translation must keep the placeholders in the order of the English text. A
// translation with fewer "%s" drops the later arguments, and a third "%s" is left as it stands.
// lblAudioProfile also exists in MAIN with a different English text, and each copy is read from
// its own section.
#define WL_STRINGS_FILEINFO(X) \
    X(Caption, "Caption", "File properties") \
    X(lblDataStreams, "lblDataStreams", "Data streams:") \
    X(ColumnTitle_Stream, "ColumnTitle_Stream", "Stream") \
    X(ColumnTitle_Details, "ColumnTitle_Details", "Details") \
    X(gbGeneralInfo, "gbGeneralInfo", "General info") \
    X(lblFileSize, "lblFileSize", "File size:") \
    X(lblDuration, "lblDuration", "Duration:") \
    X(lblFileName, "lblFileName", "File name:") \
    X(lblDirectory, "lblDirectory", "Directory:") \
    X(lblOverallBitrate, "lblOverallBitrate", "Overall bitrate:") \
    X(lblFormat, "lblFormat", "Format:") \
    X(lblNumberOfDataStreams, "lblNumberOfDataStreams", "Number of all data streams:") \
    X(lblNumberOfVideoStreams, "lblNumberOfVideoStreams", "Number of video streams:") \
    X(lblNumberOfAudioStreams, "lblNumberOfAudioStreams", "Number of audio streams:") \
    X(lblEncodedApplication, "lblEncodedApplication", "Encoded application:") \
    X(gbVideoStream, "gbVideoStream", "Video stream") \
    X(lblVideoCodec, "lblVideoCodec", "Codec:") \
    X(lblVideoProfile, "lblVideoProfile", "Profile:") \
    X(lblVideoBitrate, "lblVideoBitrate", "Bitrate:") \
    X(lblResolution, "lblResolution", "Resolution:") \
    X(lblDisplayAspectRatio, "lblDisplayAspectRatio", "Display aspect:") \
    X(lblFPS, "lblFPS", "FPS:") \
    X(lblScanType, "lblScanType", "Scan type:") \
    X(lblPixelFormat, "lblPixelFormat", "Pixel format:") \
    X(lblBitsPerPixel, "lblBitsPerPixel", "Bits per pixel:") \
    X(lblVideoFrames, "lblVideoFrames", "Frames:") \
    X(lblVideoStreamSize, "lblVideoStreamSize", "Stream size:") \
    X(lblVideoEncodedLibrary, "lblVideoEncodedLibrary", "Encoded library:") \
    X(lblVideoStreamIndex, "lblVideoStreamIndex", "Stream index:") \
    X(gbAudioStream, "gbAudioStream", "Audio stream") \
    X(lblAudioCodec, "lblAudioCodec", "Codec:") \
    X(lblAudioProfile, "lblAudioProfile", "Profile:") \
    X(lblAudioBitrate, "lblAudioBitrate", "Bitrate:") \
    X(lblChannels, "lblChannels", "Channels:") \
    X(lblSamplingRate, "lblSamplingRate", "Sampling rate:") \
    X(lblBitsPerSample, "lblBitsPerSample", "Bits per sample:") \
    X(lblAudioFrames, "lblAudioFrames", "Samples:") \
    X(lblVideoDelay, "lblVideoDelay", "Video delay:") \
    X(lblAudioLanguage, "lblAudioLanguage", "Language:") \
    X(lblAudioStreamSize, "lblAudioStreamSize", "Stream size:") \
    X(lblAudioEncodedLibrary, "lblAudioEncodedLibrary", "Encoded library:") \
    X(lblAudioStreamIndex, "lblAudioStreamIndex", "Stream index:") \
    X(actClose, "actClose", "Close") \
    X(actSave, "actSave", "Save...") \
    X(actCopy, "actCopy", "Copy") \
    X(btnCopy, "btnCopy", "Copy to clipboard") \
    X(dlgSaveFilter, "dlgSaveFilter", "Text files (*.TXT)") \
    X(Report_Info, "Report_Info", "%s - Media file information report") \
    X(Report_File, "Report_File", "File:") \
    X(Report_GeneralInfo, "Report_GeneralInfo", "GENERAL INFO") \
    X(Report_FirstVideoStream, "Report_FirstVideoStream", "FIRST VIDEO STREAM") \
    X(Report_VideoStream, "Report_VideoStream", "VIDEO STREAM") \
    X(Report_FirstAudioStream, "Report_FirstAudioStream", "FIRST AUDIO STREAM") \
    X(Report_AudioStream, "Report_AudioStream", "AUDIO STREAM") \
    X(Report_DataStreams, "Report_DataStreams", "DATA STREAMS:") \
    X(Report_DataStream, "Report_DataStream", "DATA STREAM") \
    X(ScanType_Interlaced, "ScanType_Interlaced", "Interlaced") \
    X(ScanType_Progressive, "ScanType_Progressive", "Progressive") \
    X(tabBasicInfo, "tabBasicInfo", "Basic info") \
    X(lblHexFileContent, "lblHexFileContent", "File content:") \
    X(lblHexCurrentOffset, "lblHexCurrentOffset", "Current offset:")

// The English texts of lblAacExtractFormat and chRecurseSubdirs hold the two characters backslash
// and n, written as a doubled backslash inside the C string literal. FormatMsg turns each pair
// into CR LF, while a text used without it shows the backslash and the n as they are. A language
// file stores the same two characters, so a translated text behaves the same way.
#define WL_STRINGS_OPTIONS(X) \
    X(Caption, "Caption", "Options") \
    X(gbShortcuts, "gbShortcuts", "Shortcuts") \
    X(chShortcutDesktop, "chShortcutDesktop", "Desktop") \
    X(chShortcutStartMenu, "chShortcutStartMenu", "Start menu") \
    X(gbLanguage, "gbLanguage", "Language") \
    X(lblVisualStyle, "lblVisualStyle", "Visual style:") \
    X(pnFileList, "pnFileList", "File list") \
    X(lblFileListFontName, "lblFileListFontName", "Font name:") \
    X(lblFileListFontSize, "lblFileListFontSize", "Font size:") \
    X(lblFileListRowHeight, "lblFileListRowHeight", "Row height:") \
    X(chFileListAllowRowMoving, "chFileListAllowRowMoving", "Allow row moving") \
    X(chFileListAllowColumnMoving, "chFileListAllowColumnMoving", "Allow column moving") \
    X(chFileListGridLines, "chFileListGridLines", "Show grid lines") \
    X(chFileListFooter, "chFileListFooter", "Show table footer") \
    X(chFileListRowIndicator, "chFileListRowIndicator", "Show selected row indicator") \
    X(chFileListIconClickOpen, "chFileListIconClickOpen", "Open file after click on the icon") \
    X(btnCreateShortcutOnDesktop, "btnCreateShortcutOnDesktop", "Create shortcut on the Desktop") \
    X(lblFileAnalysis, "lblFileAnalysis", "File analysis:") \
    X(FileAnalysis_Full, "FileAnalysis_Full", "Full") \
    X(FileAnalysis_Quick, "FileAnalysis_Quick", "Quick") \
    X(FileAnalysis_None, "FileAnalysis_None", "None") \
    X(chSplitChapters, "chSplitChapters", "Split files by chapters") \
    X(lblAacExtractFormat, "lblAacExtractFormat", "Format of the extracted AAC\\naudio tracks:") \
    X(chRecurseSubdirs, "chRecurseSubdirs", "Search subdirectories when\\nadding folders")

// LoadFromIni passes the text in force as the fallback. A language file that lacks, for example,
// lblSpeed therefore leaves the English "Speed:" set by SetEN, or the text of an earlier loaded
// file when SetEN was not called between loads.
#define WL_STRINGS_PROGRESS(X) \
    X(Caption, "Caption", "Conversion") \
    X(lblEncoderOutput, "lblEncoderOutput", "Encoder output:") \
    X(lblStatus, "lblStatus", "Status:") \
    X(lblInputFile, "lblInputFile", "Input file:") \
    X(lblOutputFile, "lblOutputFile", "Output file:") \
    X(lblProgress, "lblProgress", "Progress:") \
    X(btnAbort, "btnAbort", "Abort") \
    X(chHideEncoderOutput, "chHideEncoderOutput", "Don't show encoder output") \
    X(ConvertingFile, "ConvertingFile", "Converting file:") \
    X(Conversion_Complete, "Conversion_Complete", "Complete:") \
    X(chCloseAfterConversion, "chCloseAfterConversion", "Close after conversion") \
    X(lblTime, "lblTime", "Time:") \
    X(lblSize, "lblSize", "Size:") \
    X(lblBitrate, "lblBitrate", "Bitrate:") \
    X(lblSpeed, "lblSpeed", "Speed:")

// The About group has only keyed rows: WL_BUILTIN_NONE in its WL_STRING_GROUPS entry gives it no
// built-in-only members, so every member of TAboutModuleStrings is both read from and written to a
// language file.
#define WL_STRINGS_ABOUT(X) \
    X(Caption, "Caption", "About") \
    X(Donation, "Donation", "If you find this program useful, please consider a donation to support its development.")

// This group has one keyed text and its actClose is built-in only, so the ToolsInfo section of a
// file written by toIni holds Caption alone.
#define WL_STRINGS_TOOLSINFO(X) \
    X(Caption, "Caption", "Tools info")

// This actClose keeps its English text in every language, unlike the keyed actClose of the Errors
// and FileInfo groups.
#define WL_BUILTIN_TOOLSINFO(B) \
    B(actClose, "Close")

// colNo and colDirectory repeat member names and English texts of MAIN, but they are separate
// members read from the DirectoryList section. A translation that sets them only under MAIN leaves
// these two in English.
#define WL_STRINGS_DIRECTORYLIST(X) \
    X(Caption, "Caption", "Directories") \
    X(actAddNewRow, "actAddNewRow", "Add new row") \
    X(actAddNewFolder, "actAddNewFolder", "Add folder...") \
    X(actRemoveSelected, "actRemoveSelected", "Remove selected rows") \
    X(actLoadList, "actLoadList", "Load list from file...") \
    X(actSaveList, "actSaveList", "Save list to file...") \
    X(actSelectAll, "actSelectAll", "Select all rows") \
    X(actUnselectAll, "actUnselectAll", "Unselect all rows") \
    X(actOk, "actOk", "OK") \
    X(actCancel, "actCancel", "Cancel") \
    X(colNo, "colNo", "No") \
    X(colActive, "colActive", "Active") \
    X(colDirectory, "colDirectory", "Directory") \
    X(lblDragInfo, "lblDragInfo", "You can drop folders from the file manager")

// NoUpdates, CheckingUpdates, ConnectionFailed and CannotCheck each hold one backslash-n pair, so
// after FormatMsg each shows as two lines.
#define WL_STRINGS_CHECKUPDATE(X) \
    X(Caption, "Caption", "Check for updates") \
    X(lblUserVersion, "lblUserVersion", "Your version:") \
    X(lblLatestVersion, "lblLatestVersion", "The latest version:") \
    X(CheckNow, "CheckNow", "Check now") \
    X(NoUpdates, "NoUpdates", "No updates available.\\nYou have the latest version.") \
    X(UpdatesAvailable, "UpdatesAvailable", "A new version is available.") \
    X(CheckingUpdates, "CheckingUpdates", "Checking available updates.\\nPlease wait...") \
    X(ConnectionFailed, "ConnectionFailed", "Can not connect to the server.\\nPlease try again in a few minutes.") \
    X(GoToDownloadPage, "GoToDownloadPage", "Go to the download page") \
    X(btnDownload, "btnDownload", "Download...") \
    X(CannotCheck, "CannotCheck", "Unable to retrieve version information.\\nPlease try again in a few minutes.")

// With this actClose built in, the CheckUpdate section of a written file holds the eleven keyed
// texts and no actClose.
#define WL_BUILTIN_CHECKUPDATE(B) \
    B(actClose, "Close")

// Texts of the program's own, beyond the classic set of sections: kept in a section
// of their own so the classic language files stay exactly as they are.
#define WL_STRINGS_OWN(X) \
    /* the file list */ \
    X(actUndoRemove, "actUndoRemove", "Undo removing from the list") \
    X(actRemoveSelected, "actRemoveSelected", "Remove selected files from list") \
    X(stEmptyListHint, "stEmptyListHint", "Drop audio or video files here, or use Add files") \
    X(stFilesAdded, "stFilesAdded", "Added %n file|Added %n files") \
    X(stFilesAddedSkipped, "stFilesAddedSkipped", "Added %n file; skipped %s|Added %n files; skipped %s") \
    X(stSkippedDuplicate, "stSkippedDuplicate", "%n duplicate|%n duplicates") \
    X(stSkippedNotMedia, "stSkippedNotMedia", "%n not media") \
    X(stSkippedMissing, "stSkippedMissing", "%n missing") \
    X(stSkipDuplicateTitle, "stSkipDuplicateTitle", "Already on the list:") \
    X(stSkipNotMediaTitle, "stSkipNotMediaTitle", "Not a media file:") \
    X(stSkipMissingTitle, "stSkipMissingTitle", "File not found:") \
    X(stAndMore, "stAndMore", "... and %s more") \
    /* ---- */ \
    X(stFileOfTotal, "stFileOfTotal", "file %s of %s") \
    X(stTimeLeft, "stTimeLeft", "%s left") \
    X(stBatchOfTotal, "stBatchOfTotal", "Batch: %s of %s") \
    X(msgCannotSaveLog, "msgCannotSaveLog", "The log could not be saved:\\n%s\\n\\n%s") \
    /* ---- the main window */ \
    /* ---- */ \
    /* ---- the settings panel */ \
    X(btnInfo, "btnInfo", "Info") \
    X(btnExplore, "btnExplore", "Explore") \
    X(btnList, "btnList", "List") \
    X(lblSimultaneousConversions, "lblSimultaneousConversions", "Simultaneous conversions:") \
    X(dlgSaveBAT_ShellFilter, "dlgSaveBAT_ShellFilter", "Shell script (*.sh)") \
    X(msgScriptNotWritten, "msgScriptNotWritten", "The batch file could not be written:\\n%s\\n\\n%s") \
    X(msgAbortConversionOnClose, "msgAbortConversionOnClose", "A conversion is running.\\n\\nDo you want to abort it and close Wavelore?") \
    X(msgPowerOffFailed, "msgPowerOffFailed", "The computer could not be shut down:\\n\\n%s") \
    X(stTrayFileOf, "stTrayFileOf", "file %s of %s") \
    X(msgOutputFolderNotAbsolute, "msgOutputFolderNotAbsolute", "The output folder \"%s\" is not a complete folder path.\\nChoose the folder in the Output section.") \
    X(lblOutputFolderNone, "lblOutputFolderNone", "The desktop reports no such folder.") \
    X(msgFFmpegHelpFailed, "msgFFmpegHelpFailed", "The FFmpeg help text could not be written:\\n%s") \
    /* ---- */ \
    /* ---- run parameters, playback and the command-line window */ \
    X(msgFFplayNotFound, "msgFFplayNotFound", "FFplay could not be found:\\n%s\\n\\n%s") \
    X(msgFFplayCannotStart, "msgFFplayCannotStart", "FFplay could not be started:\\n%s\\n\\n%s") \
    /* ---- */ \
    /* ---- file information and the tools report */ \
    X(stHexUnreadable, "stHexUnreadable", "The file cannot be read.") \
    X(stHexOffset, "stHexOffset", "Offset") \
    X(stHexHexArea, "stHexHexArea", "Hex Area") \
    X(stHexTextArea, "stHexTextArea", "Text Area") \
    X(stDoubleClickToCopy, "stDoubleClickToCopy", "Double click to copy to clipboard") \
    X(msgCannotSaveReport, "msgCannotSaveReport", "The report could not be saved:\\n%s\\n\\n%s") \
    /* ---- */ \
    /* ---- options, favourite folders, update check and about */ \
    X(dlgDirList_Filter, "dlgDirList_Filter", "DIRLIST files") \
    X(AboutVersion, "AboutVersion", "Version %s") \
    X(AboutComponents, "AboutComponents", "Components in use") \
    X(AboutNotFound, "AboutNotFound", "not found") \
    X(AboutLicences, "AboutLicences", "Licences") \
    X(AboutLicenceQt, "AboutLicenceQt", "Qt: GNU Lesser General Public License, version 3 (LGPLv3).") \
    X(AboutLicenceFFmpeg, "AboutLicenceFFmpeg", "FFmpeg: GNU Lesser General Public License, version 2.1 or later; builds with GPL parts, such as Debian's, are under the GNU General Public License, version 2 or later.") \
    X(AboutLicenceMediaInfo, "AboutLicenceMediaInfo", "MediaInfo library: BSD 2-Clause License.") \
    X(AboutLicenceZlib, "AboutLicenceZlib", "zlib: zlib License.") \
    /* ---- */ \
    /* ---- styles and translations */ \
    /* ---- */ \
    /* ---- shared */ \
    X(msgFFmpegCannotStart, "msgFFmpegCannotStart", "FFmpeg could not be started for this file:\\n%s\\n\\n%s") \
    X(msgOutputNotWritable, "msgOutputNotWritable", "The output file cannot be written in this folder:\\n%s\\n\\n%s") \
    X(msgOutputNotReplaced, "msgOutputNotReplaced", "The converted file could not be moved to its name:\\n%s\\n\\n%s") \
    X(msgCannotOpenOnDesktop, "msgCannotOpenOnDesktop", "The desktop could not open:\\n%s\\n\\nNo application or file manager answered.") \
    /* ---- */ \
    /* ---- checking what a conversion made */ \
    X(msgOutputMissing, "msgOutputMissing", "FFmpeg ended without an error but wrote no output file.") \
    X(msgOutputEmpty, "msgOutputEmpty", "FFmpeg ended without an error but the output file is empty.") \
    X(msgOutputNoAudio, "msgOutputNoAudio", "The output file holds no audio stream that can be read.") \
    X(msgOutputNothingAsked, "msgOutputNothingAsked", "The time range starts after the end of the input: there is nothing to convert.") \
    X(msgOutputLength, "msgOutputLength", "The output lasts %s seconds, but %s seconds were asked for.") \
    X(msgEncoderMissing, "msgEncoderMissing", "The FFmpeg in use has no %s encoder, so nothing was converted.\\n\\nChoose %s in the encoder settings and start again.") \
    X(msgEncoderMissingNoAlternative, "msgEncoderMissingNoAlternative", "The FFmpeg in use has no %s encoder, so nothing was converted.") \
    X(UpdateCheckOff, "UpdateCheckOff", "The update check is off: no address to ask is set.") \
    /* ---- plural forms, list editor, shortcut and script, the encoder lists' words */ \
    X(PluralRule, "PluralRule", "one-other") \
    X(actMoveUp, "actMoveUp", "Move up") \
    X(actMoveDown, "actMoveDown", "Move down") \
    X(stDragToMove, "stDragToMove", "Drag a row by its grip to move it") \
    X(stShortcutCreated, "stShortcutCreated", "Shortcut created: %s") \
    X(stShortcutExists, "stShortcutExists", "A shortcut is already there: %s") \
    X(stShortcutNoDesktop, "stShortcutNoDesktop", "No shortcut was created: the desktop folder \"%s\" does not exist.") \
    X(stShortcutFailed, "stShortcutFailed", "The shortcut could not be written: %s") \
    X(stScriptWritten, "stScriptWritten", "Batch script written: %s") \
    /* ---- the desktop: sleep kept off during a batch, the notification at its end */ \
    X(stKeepAwakeReason, "stKeepAwakeReason", "Converting audio files") \
    X(stNotifyFinished, "stNotifyFinished", "Conversion finished") \
    X(stNotifyAborted, "stNotifyAborted", "Conversion aborted") \
    X(stNotifyConverted, "stNotifyConverted", "%n converted|%n converted") \
    X(stNotifyConvertedErrors, "stNotifyConvertedErrors", "%n converted, %s|%n converted, %s") \
    X(stNotifyErrors, "stNotifyErrors", "%n error|%n errors") \
    X(lstCBR, "lstCBR", "CBR - Constant bitrate") \
    X(lstABR, "lstABR", "ABR - Average bitrate") \
    X(lstVBRLamePreset, "lstVBRLamePreset", "VBR - Variable / LAME preset") \
    X(lstVBR, "lstVBR", "VBR - Variable bitrate") \
    X(lstCVBR, "lstCVBR", "CVBR - Constrained VBR") \
    X(lstVBRNominal, "lstVBRNominal", "VBR - Nominal bitrate") \
    X(lstVBRPreset, "lstVBRPreset", "VBR - Preset") \
    X(lstVBRMinMax, "lstVBRMinMax", "VBR - Min / Max") \
    X(lstHighestQuality, "lstHighestQuality", "Highest quality") \
    X(lstRecommended, "lstRecommended", "Recommended") \
    X(lstLameDefault, "lstLameDefault", "LAME default") \
    X(lstGoodQuality, "lstGoodQuality", "Good quality") \
    X(lstMediumQuality, "lstMediumQuality", "Medium quality") \
    X(lstLowQuality, "lstLowQuality", "Low quality") \
    X(lstPoorQuality, "lstPoorQuality", "Poor quality") \
    X(lstHighQuality, "lstHighQuality", "High quality") \
    X(lstVeryHigh, "lstVeryHigh", "Very high") \
    X(lstBest, "lstBest", "Best") \
    X(lstLowest, "lstLowest", "Lowest") \
    X(lstDefault, "lstDefault", "Default") \
    X(lstMedium, "lstMedium", "Medium") \
    X(lstLRStereo, "lstLRStereo", "L/R stereo") \
    X(lstJointStereo, "lstJointStereo", "Mid/Side stereo (Joint stereo)") \
    X(lstUseBitReservoir, "lstUseBitReservoir", "Use bit reservoir") \
    X(lstDisabled, "lstDisabled", "Disabled") \
    X(lstYesSlow, "lstYesSlow", "Yes (SLOW)") \
    X(lstNone, "lstNone", "None") \
    X(lstMono, "lstMono", "1 - Mono") \
    X(lstStereo, "lstStereo", "2 - Stereo") \
    X(lstLowComplexity, "lstLowComplexity", "Low complexity") \
    X(lstHighEfficiency, "lstHighEfficiency", "High efficiency") \
    X(lstStereoOnly, "lstStereoOnly", "Stereo only") \
    X(lstLowDelay, "lstLowDelay", "Low delay AAC") \
    X(lstEnhancedLowDelay, "lstEnhancedLowDelay", "Enhanced low delay AAC") \
    X(lstLongTermPrediction, "lstLongTermPrediction", "Long term prediction") \
    X(lstMainPrediction, "lstMainPrediction", "Main-type prediction") \
    X(lstPerChannel, "lstPerChannel", "~ %s kbps / channel") \
    X(lstTwoLoop, "lstTwoLoop", "Two loop searching (TLS) method") \
    X(lstAnmr, "lstAnmr", "ANMR trellis-based (EXPERIMENTAL / SLOW)") \
    X(lstConstantQuantizer, "lstConstantQuantizer", "Constant quantizer method") \
    X(lstLowComplexityFastest, "lstLowComplexityFastest", "Low complexity & quality / Fastest") \
    X(lstHighestComplexity, "lstHighestComplexity", "The highest complexity & quality / Slow") \
    X(lstTuneSpeech, "lstTuneSpeech", "Tune low bitrates for speech") \
    X(lstTuneMusic, "lstTuneMusic", "Tune low bitrates for music") \
    X(lstLowestDelay, "lstLowestDelay", "Restrict to only the lowest delay modes") \
    X(lstModeAuto, "lstModeAuto", "The mode is chosen automatically") \
    X(lstIndependent, "lstIndependent", "Channels are independently coded") \
    X(lstFixedCoefficients, "lstFixedCoefficients", "Fixed pre-defined coefficients") \
    X(lstLevinson, "lstLevinson", "Levinson-Durbin recursion with Welch window") \
    X(lstCholesky, "lstCholesky", "Cholesky factorization") \
    X(lstEstimate, "lstEstimate", "Estimate") \
    X(lstFullSearch, "lstFullSearch", "full search") \
    X(lstLogSearch, "lstLogSearch", "log search") \
    X(lstWvLow, "lstWvLow", "Low compression. Fast") \
    X(lstWvNormal, "lstWvNormal", "Normal compression. Encoder default") \
    X(lstWvHigh, "lstWvHigh", "High compression. Medium speed") \
    X(lstWvVeryHigh, "lstWvVeryHigh", "Very high compression. Slow") \
    X(lstWvPredefined, "lstWvPredefined", "Very high. Predefined filters (%s)") \
    X(lstWvCustom, "lstWvCustom", "Very high. Custom filters (%s)") \
    X(lstSignedPlanar, "lstSignedPlanar", "Signed %s, planar / Bit depth: %s") \
    X(lstUnsignedPlanar, "lstUnsignedPlanar", "Unsigned %s, planar / Bit depth: %s") \
    X(lstFloatPlanar, "lstFloatPlanar", "Float, planar / Bit depth: %s") \
    X(lstPcmSigned, "lstPcmSigned", "PCM signed %s little-endian") \
    X(lstPcmUnsigned, "lstPcmUnsigned", "PCM unsigned %s") \
    X(lstFloatLE, "lstFloatLE", "%s floating point little-endian") \
    /* ---- loudness normalising and ReplayGain tags */ \
    X(msgLoudnessBadMode, "msgLoudnessBadMode", "Unknown loudness mode \"%s\": use off, track or album.") \
    X(msgLoudnessBadReplayGain, "msgLoudnessBadReplayGain", "Unknown ReplayGain tag mode \"%s\": use off, track or album.") \
    X(msgLoudnessBadTarget, "msgLoudnessBadTarget", "The loudness target must be a number from -70 to -5 LUFS, not \"%s\".") \
    X(msgLoudnessBadTruePeak, "msgLoudnessBadTruePeak", "The true-peak ceiling must be a number from -9 to 0 dBTP, not \"%s\".") \
    X(msgLoudnessGainLowered, "msgLoudnessGainLowered", "Gain lowered from %s dB to %s dB so that the true peak stays at or below the ceiling.") \
    X(msgLoudnessSilence, "msgLoudnessSilence", "Digital silence: no gain.") \
    X(msgLoudnessNotMeasurable, "msgLoudnessNotMeasurable", "No loudness could be measured (shorter than 0.4 s or quieter than -70 LUFS): no gain.") \
    X(msgLoudnessMeasureFailed, "msgLoudnessMeasureFailed", "The loudness could not be measured:\\n%s") \
    X(msgLoudnessNoTags, "msgLoudnessNoTags", "%s files hold no ReplayGain tags: none written.") \
    X(msgLoudnessTagsNotWritten, "msgLoudnessTagsNotWritten", "The ReplayGain tags could not be written into %s") \
    X(stLoudnessMeasuring, "stLoudnessMeasuring", "Measuring loudness") \
    X(msgLoudnessGain, "msgLoudnessGain", "Loudness %s LUFS: gain %s dB.") \
    X(msgLoudnessCopyRefused, "msgLoudnessCopyRefused", "A stream copy (extraction or the same format) keeps the audio as it is: it cannot be normalised.") \
    X(msgLoudnessNoTagsInScript, "msgLoudnessNoTagsInScript", "A script writes no ReplayGain tags.") \
    X(msgLoudnessAlbumNotWhole, "msgLoudnessAlbumNotWhole", "No album gain tags for the album in %s: only %s of its files were converted and measured in this run, so they get track gain tags only.") \
    X(msgLoudnessConvertedWithAlbum, "msgLoudnessConvertedWithAlbum", "Up to date, but converted again with the rest of its album, so that the album gain comes from all of its files.") \
    /* ---- albums and libraries: names from tags, covers, trees, cue sheets, the trash */ \
    X(cbOutputExists_Update, "cbOutputExists_Update", "Update if older") \
    X(lblNamePattern, "lblNamePattern", "File name pattern:") \
    X(chKeepTree, "chKeepTree", "Keep the folder structure") \
    X(chKeepCover, "chKeepCover", "Keep cover art") \
    X(chCopySameFormat, "chCopySameFormat", "Copy the audio when it already is in the output format") \
    X(lblOriginals, "lblOriginals", "After a checked conversion:") \
    X(cbOriginals_Keep, "cbOriginals_Keep", "keep the original") \
    X(cbOriginals_Trash, "cbOriginals_Trash", "move it to the trash") \
    X(stUpToDate, "stUpToDate", "Up to date") \
    X(stDoneTrashed, "stDoneTrashed", "Done, original in trash") \
    X(msgNoTagsInFormat, "msgNoTagsInFormat", "The output format holds no tags: tags and cover art are not carried over.") \
    X(msgTagsNotWritten, "msgTagsNotWritten", "Couldn't write the tags into \"%s\".") \
    X(msgUnknownPlaceholder, "msgUnknownPlaceholder", "Unknown placeholder in the file name pattern: %s") \
    X(msgOutputOutsideFolder, "msgOutputOutsideFolder", "The output name would lie outside the output folder:\\n%s") \
    X(msgOutputReplacesInput, "msgOutputReplacesInput", "The output would replace another input of this batch:\\n%s") \
    X(msgTrashSameFile, "msgTrashSameFile", "\"%s\" is also the output; it stays where it is.") \
    X(msgTrashNoOutput, "msgTrashNoOutput", "The output of \"%s\" is missing or empty; the original stays where it is.") \
    X(msgTrashNotMoved, "msgTrashNotMoved", "Couldn't move \"%s\" to the trash.") \
    X(msgCueFileMissing, "msgCueFileMissing", "The cue sheet names the file \"%s\", which does not exist.") \
    X(msgCueNoStart, "msgCueNoStart", "The cue sheet gives no start for track %s.") \
    X(msgCueBadOrder, "msgCueBadOrder", "The cue sheet's track %s starts before the track before it.") \
    X(msgChapterNoLength, "msgChapterNoLength", "Chapter %s of the file ends where it starts, or before.") \
    X(msgCueNamesCueSheet, "msgCueNamesCueSheet", "The cue sheet names \"%s\" as its audio file, but that is a cue sheet.") \
    /* ---- the window's controls for names, originals and loudness */ \
    X(hintNamePattern, "hintNamePattern", "Placeholders: %s\\n\"/\" makes folders below the output folder; empty keeps the usual names.") \
    X(msgNamePatternRefused, "msgNamePatternRefused", "Nothing was converted: correct the file name pattern in the Output section.\\n\\n%s") \
    X(gbLoudness, "gbLoudness", "Loudness") \
    X(lblLoudnessMode, "lblLoudnessMode", "Normalise:") \
    X(cbLoudnessMode_Off, "cbLoudnessMode_Off", "Off") \
    X(cbLoudnessMode_Track, "cbLoudnessMode_Track", "Per file") \
    X(cbLoudnessMode_Album, "cbLoudnessMode_Album", "Per album") \
    X(lblLoudnessTarget, "lblLoudnessTarget", "Target:") \
    X(lblTruePeak, "lblTruePeak", "True-peak ceiling:") \
    X(lblReplayGainTags, "lblReplayGainTags", "ReplayGain tags:") \
    X(cbReplayGain_Off, "cbReplayGain_Off", "Off") \
    X(cbReplayGain_Track, "cbReplayGain_Track", "Track") \
    X(cbReplayGain_Album, "cbReplayGain_Album", "Track and album") \
    X(hintLoudnessStreamCopy, "hintLoudnessStreamCopy", "Copied audio is not encoded again, so it cannot be normalised (extraction, or inputs already in the output format copied).")

// Takes the row macro and expands to nothing, so a group given it adds no built-in members, rows
// or assignments; the consumers still expand their per-group blocks for it. The own group above
// mixes plain texts with plural texts such as stFilesAdded, where "|" separates the forms.
// FormatPlural with the "one-other" rule and n 1 picks index 0, giving "Added 1 file", and with n
// 3 picks index 1, giving "Added 3 files".
#define WL_BUILTIN_NONE(B)

// The groups: G(member of TAppStrings, record type, section, keyed list, built-in list).
#define WL_STRING_GROUPS(G) \
    G(Main, TMainModuleStrings, "MAIN", WL_STRINGS_MAIN, WL_BUILTIN_MAIN) \
    G(Errors, TErrorsModuleStrings, "Errors", WL_STRINGS_ERRORS, WL_BUILTIN_NONE) \
    G(FileInfo, TFileInfoModuleStrings, "FileInfo", WL_STRINGS_FILEINFO, WL_BUILTIN_NONE) \
    G(Options, TOptionsModuleStrings, "Options", WL_STRINGS_OPTIONS, WL_BUILTIN_NONE) \
    G(Progress, TProgressModuleStrings, "Progress", WL_STRINGS_PROGRESS, WL_BUILTIN_NONE) \
    G(About, TAboutModuleStrings, "About", WL_STRINGS_ABOUT, WL_BUILTIN_NONE) \
    G(ToolsInfo, TToolsInfoModuleStrings, "ToolsInfo", WL_STRINGS_TOOLSINFO, WL_BUILTIN_TOOLSINFO) \
    G(DirectoryList, TDirectoryListModuleStrings, "DirectoryList", WL_STRINGS_DIRECTORYLIST, WL_BUILTIN_NONE) \
    G(CheckUpdate, TCheckUpdateModuleStrings, "CheckUpdate", WL_STRINGS_CHECKUPDATE, WL_BUILTIN_CHECKUPDATE) \
    G(Own, TOwnModuleStrings, "Wavelore", WL_STRINGS_OWN, WL_BUILTIN_NONE)
