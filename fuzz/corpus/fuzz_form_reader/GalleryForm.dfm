object GalleryForm: TGalleryForm
  Left = 100
  Top = 60
  Caption = 'KxPackage10 gallery'
  ClientHeight = 600
  ClientWidth = 800
  Color = clBtnFace
  Position = poScreenCenter
  OnCreate = FormCreate
  object StatusBar: TPanel
    Left = 0
    Top = 576
    Width = 800
    Height = 24
    Align = alBottom
    BevelOuter = bvLowered
    object Status: TLabel
      Left = 8
      Top = 4
      Width = 780
      Height = 16
      AutoSize = False
      Caption = 'Ready.'
    end
  end
  object Pages: TKxPageControl
    Left = 0
    Top = 0
    Width = 800
    Height = 576
    Align = alClient
    ShowTabs = True
    OnChange = PagesChange
    object PagesSheet: TKxTabSheet
      Caption = 'Tabbed pages'
      Precreate = False
      HostedPanelName = 'TPagesPage.Body'
    end
  end
end
