/*
 * Fills the correction-source context from the main frame, and picks the settings a start builds
 * on. It prefers the manager's running source, then the working mode's stored one, then
 * default-constructed settings.
 */
#include "datalink/ExtendSourceContext.h"

#include "receiver/GPSConfig.h"
#include "satwire/GPSExtendSource.h"
#include "satwire/GPSManage.h"
#include "shell/MainFrame.h"

ExtendSourceContext FrameExtendSourceContext() {
  ExtendSourceContext c;
  CMainFrame* frame = g_pMainFrame;
  // Without a main frame every pointer stays null and the folder empty, a case CurrentSource and
  // BaseSourceSettings both handle.
  if (!frame) return c;
  c.manage = &frame->m_GPSManage;
  c.sourceWindow = &frame->m_hWndExtendSource;
  c.config = &frame->m_GPSConfig;
  c.programFolder = frame->m_strProgramFolder;
  return c;
}

CGPSExtendSource* CurrentSource(const ExtendSourceContext& context) {
  return context.manage ? context.manage->GetGPSExtendSource() : nullptr;
}

GPS_Difference_ExtendSource BaseSourceSettings(const ExtendSourceContext& context) {
  if (CGPSExtendSource* source = CurrentSource(context)) return source->GetExtendSource();
  if (context.config) return context.config->GetWorkingMode().DataLink.ExtendSource;
  return GPS_Difference_ExtendSource{};
}
